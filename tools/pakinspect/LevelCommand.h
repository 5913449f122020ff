// pakinspect's level command: a level file or a resume file read through the
// game's own level readers and printed as text: the header, the title, the
// map's tile numbers as a grid, every object definition (type id and name,
// position, level byte, the length of its class's extras) and, for a resume
// file, the counters and every object's runtime state. Objects are made
// through the installed class table; a file the game would refuse is
// refused here with the reason and the byte where reading stopped.
#pragma once

#include <cstdio>

class MemoryFile;

// source is a level or resume file when path is null; else an archive
// (path is a member, slashes standing for backslashes) or a folder (path is
// a file below it). Answers the exit status.
int InspectLevelCommand(const char* source, const char* path);

// The report of a file already in memory, to out; errors go to stderr
// prefixed with the shown name. Answers the exit status.
int PrintLevel(MemoryFile& file, const char* shownName, std::FILE* out);

// "GoodTank", "Tank1", ... for type ids 0..36; "?" otherwise.
const char* ObjectTypeName(int typeId);
