// Engine paths use backslashes ("\home\me\Brastle\global.opt"); the host's
// file system uses '/'. These are the only two places the forms meet.
#pragma once

#include <string>

namespace host {

// "\home\me\x" -> "/home/me/x"; every backslash becomes '/', and the
// Windows-1252 bytes become UTF-8 (ASCII passes unchanged).
std::string HostPathFromEngine(const std::string& enginePath);

// "/home/me/x" -> "\home\me\x", UTF-8 turned into Windows-1252.
std::string EnginePathFromHost(const std::string& hostPath);

// A host path made absolute against the working folder (unchanged when it
// already is, or when the working folder is unknown).
std::string AbsoluteHostPath(const std::string& hostPath);

}  // namespace host
