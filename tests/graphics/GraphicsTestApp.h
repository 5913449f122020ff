// The smallest application a surface can belong to: it answers the display
// properties and carries the colour-key settings and the back buffer.
#pragma once

#include "tests/support/StubApp.h"

using GraphicsTestApp = StubApp;
