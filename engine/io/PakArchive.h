// The game's data archive: the subset of ZIP that the engine needs (end
// record without comment, central directory, local headers with their sizes,
// members stored or deflated). The whole directory is read once at open and
// kept; members are extracted whole into the caller's buffer.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/io/PakNameList.h"
#include "engine/io/PakResult.h"

class AppServices;
class File;

// A member's central-directory record as it stands, for inspection tools.
struct PakEntryDetails {
  uint16_t method = 0;
  uint32_t packedSize = 0;
  uint32_t claimedSize = 0;  // the uncompressed size, believed or not
  uint32_t localOffset = 0;
};

class PakArchive {
 public:
  explicit PakArchive(AppServices* app);
  PakArchive(const PakArchive&) = delete;
  PakArchive& operator=(const PakArchive&) = delete;
  virtual ~PakArchive();

  // Exact, case-sensitive match of a name with backslash separators.
  virtual PakResult Find(const char* name, int32_t* index);
  // buffer holds the size GetEntrySize gave.
  virtual PakResult Extract(int32_t index, void* buffer);
  // -5 for a member whose local header cannot lie before the directory or
  // whose size is more than its packed bytes can give (as much for a stored
  // member, 1032 times as much for any other): callers allocate this size
  // before reading anything.
  virtual PakResult GetEntrySize(int32_t index, int32_t* size);
  virtual PakResult GetEntryName(int32_t index, String* name);
  virtual PakResult GetCount(int32_t* count);
  virtual PakResult Close();
  virtual PakResult Open(const String& path);
  // The archive's path up to and with its last backslash.
  virtual String GetDirectory();

  // Reads the archive through a file that is already open, for archives that
  // do not come from a disk file of their own; takes ownership of the file
  // in every case.
  PakResult OpenFromFile(File* file, const String& path);
  // Whatever the directory says, also for members that GetEntrySize refuses.
  PakResult GetEntryDetails(int32_t index, PakEntryDetails* details);

 private:
  PakResult ReadDirectory();
  void Reset();
  PakResult CheckIndex(int32_t index) const;
  // The index, and whether the member's claims fit the archive.
  PakResult CheckMember(int32_t index) const;
  PakResult Inflate(uint32_t compressedSize, void* buffer, uint32_t size);

  AppServices* app_;
  uint8_t* directory_ = nullptr;       // the central directory as read, in one block
  int32_t entryCount_ = 0;
  const uint8_t** entries_ = nullptr;  // each entry's central header, inside directory_
  PakNameList names_;
  File* file_ = nullptr;
  String folder_;
  uint32_t dataLimit_ = 0;  // members lie before this offset: where the directory begins
};

// The member name of a full path in an archive: the path with as many leading
// characters cut as the archive's folder has (not compared with it), or
// "no_file_found" when the path is no longer than the folder.
String ArchiveEntryName(PakArchive& archive, const String& name);
