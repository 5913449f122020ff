// The game's data archive: the subset of ZIP that the engine needs (end
// record without comment, central directory, local headers with their sizes,
// members stored or deflated). The whole directory is read once at open and
// kept; members are extracted whole into the caller's buffer.
#pragma once

#include <cstdint>

#include "engine/base/String.h"
#include "engine/io/PakNameList.h"
#include "engine/io/PakResult.h"

class EngineApp;
class File;

class PakArchive {
 public:
  explicit PakArchive(EngineApp* app);
  PakArchive(const PakArchive&) = delete;
  PakArchive& operator=(const PakArchive&) = delete;
  virtual ~PakArchive();

  // Exact, case-sensitive match of a name with backslash separators.
  virtual PakResult Find(const char* name, int32_t* index);
  // buffer holds the size GetEntrySize gave.
  virtual PakResult Extract(int32_t index, void* buffer);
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
  // The central directory's method and compressed size, for inspection tools.
  PakResult GetEntryDetails(int32_t index, uint16_t* method, uint32_t* compressedSize);

 private:
  PakResult ReadDirectory();
  void Reset();
  PakResult CheckIndex(int32_t index) const;
  PakResult Inflate(uint32_t compressedSize, void* buffer, uint32_t size);

  EngineApp* app_;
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
