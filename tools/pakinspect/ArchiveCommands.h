// The archive commands of pakinspect: list, extract one member, extract all.
// Members are read the way the game reads them (MemoryFile::OpenMember), so
// a member the engine refuses is refused here too, before any allocation.
// Each command prints what failed with the PakResult and its meaning and
// answers the tool's exit status.
#pragma once

#include <filesystem>
#include <string>

class PakArchive;

int ListMembers(PakArchive& archive);
// To stdout when out is null. Slashes in name stand for backslashes.
int ExtractNamedMember(PakArchive& archive, std::string name, const char* out);
// Every member below folder; folder entries ("Levels\") become folders.
int ExtractAllMembers(PakArchive& archive, const std::filesystem::path& folder);

// "pakinspect: WHAT: PakResult N (0xHEX, meaning)" on stderr; the failure status.
int ReportPakFailure(const std::string& what, int result);
// A member name fit for a terminal: control characters as \xNN.
std::string PrintableName(const std::string& name);
// A member name as a path relative to the extraction folder; empty for names
// that would leave it (absolute, a root name, ".." after normalising).
std::filesystem::path MemberPath(const std::string& name);
