// Answers of the archive's operations. The three system codes keep the values
// the device's COM layer gives them.
#pragma once

#include <cstdint>

using PakResult = int32_t;

constexpr PakResult kPakDone = 1;        // done, or found
constexpr PakResult kPakNotFound = 0;
constexpr PakResult kPakNoCount = -3;    // a count query on an archive without entries
constexpr PakResult kPakOpenFailed = -4; // cannot be opened or read, or an empty path
constexpr PakResult kPakBadData = -5;    // bad signature, short read, bad sizes; closing empty
constexpr PakResult kPakNoEntries = -6;
constexpr PakResult kPakBadMethod = -7;  // neither stored nor deflated
constexpr PakResult kPakOutOfMemory = static_cast<PakResult>(0x8007000E);  // E_OUTOFMEMORY
constexpr PakResult kPakNullPointer = static_cast<PakResult>(0x80004003);  // E_POINTER
constexpr PakResult kPakBadIndex = static_cast<PakResult>(0x80070057);     // E_INVALIDARG

// What a result means, in a few words, for tools and logs.
const char* PakResultText(PakResult result);
