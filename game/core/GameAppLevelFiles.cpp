// Level files and the resume file of the running game.
#include <memory>

#include "engine/io/DiskFile.h"
#include "engine/io/MemoryFile.h"
#include "game/core/GameApp.h"
#include "game/core/GroundMap.h"
#include "game/core/LevelHeader.h"
#include "game/core/LevelImage.h"
#include "game/core/WorldObject.h"

namespace {

constexpr char kResumeName[] = "resumemis.pzx";
// Room for a usual level at once; the buffer doubles up to the bound, far
// above what 800 objects with their states can need.
constexpr int32_t kFirstBufferBytes = 16 * 1024;
constexpr int32_t kMaxSaveBytes = 1 << 20;

// A level from the archive, else from the plain file of the same path.
bool OpenLevelFile(GameApp& app, const String& path, MemoryFile& file) {
  return file.Open(&app, path, kFileRead) || file.OpenFromDisk(&app, path, kFileRead);
}

// Writes into a memory buffer that grows until the image fits, then saves
// it through a temporary file renamed over the old one: a failed write or
// save leaves the old file as it was.
template <class Writer>
bool SaveThroughMemory(GameApp& app, const String& path, Writer write) {
  for (int32_t size = kFirstBufferBytes; size <= kMaxSaveBytes; size *= 2) {
    MemoryFile buffer;
    if (!buffer.Allocate(size)) return false;
    if (write(buffer)) return buffer.SaveToDisk(&app, path);
  }
  return false;
}

// The whole file into memory, refused beyond the save bound so that a stray
// huge file is not read.
bool ReadSavedFile(GameApp& app, const String& path, MemoryFile& file) {
  DiskFile disk;
  if (!disk.Open(&app, path, kFileRead)) return false;
  int32_t size = disk.GetSize();
  if (size < 0 || size > kMaxSaveBytes || !file.Allocate(size)) return false;
  return disk.Read(file.GetBuffer(), size) == size;
}

bool WriteList(File& file, ObjectRegistry& registry, ObjectRegistry::List list) {
  for (int i = 0; i < registry.Count(list); ++i) {
    WorldObject* object = registry.At(list, i);
    if (!object || !object->WriteDefinition(file)) return false;
  }
  return true;
}

bool LoadList(ObjectRegistry& registry, ObjectRegistry::List list) {
  for (int i = 0; i < registry.Count(list); ++i) {
    WorldObject* object = registry.At(list, i);
    if (!object || !object->LoadResources()) return false;
  }
  return true;
}

}  // namespace

bool GameApp::LoadLevel(const String& path) {
  MemoryFile file;
  bool loaded = OpenLevelFile(*this, path, file) && ReadLevelBody(file, true) &&
                LoadObjectResources();
  // Never half a level: what was read before the failure goes too.
  if (!loaded) ClearWorld();
  return loaded;
}

bool GameApp::ReadLevelTitle(const String& path, String& title) {
  MemoryFile file;
  LevelHeader header;
  String text;
  if (!OpenLevelFile(*this, path, file) || !ReadLevelHeader(file, header) ||
      header.headerSize != LevelHeader::kSize || !text.ReadFrom(file)) {
    return false;
  }
  title = text;
  return true;
}

bool GameApp::ReadLevelBody(File& file, bool scaling) {
  LevelHeader header;
  return ReadLevelImage(*this, file, scaling, header) == LevelError::None;
}

bool GameApp::LoadObjectResources() {
  return LoadList(levelObjects, ObjectRegistry::Moving) &&
         LoadList(levelObjects, ObjectRegistry::Static);
}

bool GameApp::WriteLevel(File& file) {
  if (!groundMap) return false;
  LevelHeader header;
  header.movableCount = static_cast<uint16_t>(levelObjects.Count(ObjectRegistry::Moving));
  header.staticCount = static_cast<uint16_t>(levelObjects.Count(ObjectRegistry::Static));
  header.goalFlags = goalFlags;
  header.goalCount = goalCount;
  header.mapWidth = mapWidth;
  header.mapHeight = mapHeight;
  for (int i = 0; i < 3; ++i) header.tileShift[i] = tileShift[i];
  return WriteLevelHeader(file, header) && levelTitle.WriteTo(file) && groundMap->Write(file) >= 0 &&
         WriteList(file, levelObjects, ObjectRegistry::Moving) &&
         WriteList(file, levelObjects, ObjectRegistry::Static);
}

bool GameApp::SaveLevelFile(const String& path) {
  return SaveThroughMemory(*this, path, [this](File& file) { return WriteLevel(file); });
}

bool GameApp::SaveResume(int level) {
  return SaveThroughMemory(*this, GetSaveFolder() + String(kResumeName),
                           [this, level](File& file) { return WriteResume(*this, file, level); });
}

bool GameApp::LoadResume(int32_t& level) {
  MemoryFile file;
  int32_t read = 0;
  bool loaded = ReadSavedFile(*this, GetSaveFolder() + String(kResumeName), file) &&
                ReadResume(*this, file, read) == LevelError::None && LoadObjectResources();
  if (!loaded) {
    ClearWorld();
    return false;
  }
  level = read;
  return true;
}

bool GameApp::ResumeExists() {
  DiskFile file;
  return file.Open(this, GetSaveFolder() + String(kResumeName), kFileRead);
}

void GameApp::DeleteResume() {
  DiskFile file;
  file.DeleteFile(GetSaveFolder() + String(kResumeName));
}
