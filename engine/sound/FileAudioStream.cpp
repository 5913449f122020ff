/*
 * Gets a stream's file from the application; without an application, NewFile answers null.
 */
#include "engine/sound/FileAudioStream.h"

#include "engine/base/AppServices.h"
#include "engine/io/DiskFile.h"

File* FileAudioStream::NewFile() { return app_ ? app_->NewDiskFile() : nullptr; }
