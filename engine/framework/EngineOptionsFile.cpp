#include "engine/framework/EngineOptionsFile.h"

#include <memory>

#include "engine/framework/EngineApp.h"
#include "engine/framework/EngineOptions.h"
#include "engine/io/MemoryFile.h"

namespace {

String OptionsPath(EngineApp* app) { return app->GetSaveFolder() + String("global.opt"); }

}  // namespace

bool ReadOptionsFile(EngineApp* app, const std::function<bool(File&)>& read) {
  std::unique_ptr<MemoryFile> file(app->NewMemoryFile());
  if (!file) return false;
  if (!file->OpenFromDisk(app, OptionsPath(app), kFileRead)) return false;
  file->Seek(0, kSeekBegin);
  bool ok = read(*file);
  file->Close();
  return ok;
}

bool WriteOptionsFile(EngineApp* app, const std::function<bool(File&)>& write) {
  std::unique_ptr<MemoryFile> file(app->NewMemoryFile());
  if (!file || !file->Allocate(EngineOptions::kSaveBufferSize)) return false;
  if (!write(*file)) return false;
  // The memory file writes a temporary file and renames it over the old one,
  // so a failed save leaves the previous options whole.
  bool saved = file->SaveToDisk(app, OptionsPath(app));
  file->Close();
  return saved;
}
