/*
 * Turns result codes into fixed English text through a single switch.
 */
#include "engine/io/PakResult.h"

// Returns string literals, so the caller must not free them; a value outside the listed codes gets
// the default text, never null.
const char* PakResultText(PakResult result) {
  switch (result) {
    case kPakDone: return "done";
    case kPakNotFound: return "not found";
    case kPakNoCount: return "the archive has no entries to count";
    case kPakOpenFailed: return "the archive cannot be opened or read";
    case kPakBadData: return "bad signature, short read or implausible sizes";
    case kPakNoEntries: return "the archive has no entries";
    case kPakBadMethod: return "compressed with a method other than stored or deflated";
    case kPakOutOfMemory: return "out of memory";
    case kPakNullPointer: return "a missing argument";
    case kPakBadIndex: return "no entry has this index";
    default: return "unknown result";
  }
}
