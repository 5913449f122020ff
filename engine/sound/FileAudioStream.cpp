#include "engine/sound/FileAudioStream.h"

#include "engine/framework/EngineApp.h"
#include "engine/io/DiskFile.h"

File* FileAudioStream::NewFile() { return app_ ? app_->NewDiskFile() : nullptr; }
