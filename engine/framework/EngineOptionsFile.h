// Moving the options record to and from "global.opt" in the save folder.
#pragma once

#include <functional>

class EngineApp;
class File;

// Reads the whole file into memory and hands it to read from its start;
// false when the file cannot be read or read answers false.
bool ReadOptionsFile(EngineApp* app, const std::function<bool(File&)>& read);

// Lets write fill a memory buffer of the options' fixed size, then saves what
// it wrote over the file through a temporary name. False when the buffer
// cannot be made, write fails or the file cannot be written.
bool WriteOptionsFile(EngineApp* app, const std::function<bool(File&)>& write);
