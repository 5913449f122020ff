// The smallest application: the archive switches and slots of EngineApp are
// all the file layer looks at.
#pragma once

#include "tests/support/StubApp.h"

class TestApp : public StubApp {
 public:
  TestApp() {
    mainArchiveName = "_game_wmsp.pak";
    secondArchiveName = "second.pak";
  }
};
