// The smallest application a surface can belong to: it answers the display
// properties and carries the colour-key settings and the back buffer.
#pragma once

#include "engine/framework/EngineApp.h"

class GraphicsTestApp : public EngineApp {
 public:
  bool Pause() override { return true; }
  bool CreateOptions() override { return false; }
  bool LoadFonts() override { return true; }
  String GetImagesFolder() override { return String(); }
  String GetSoundsFolder() override { return String(); }
  String GetSaveFolder() override { return String(); }
  String GetMainArchiveName() override { return String(); }
  String GetSecondArchiveName() override { return String(); }
};
