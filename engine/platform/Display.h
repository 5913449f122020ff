// Bringing the back buffer to the screen: the output path chosen at start-up,
// the raw frame-buffer copies, the window bitmap painted after a suspend, and
// the display orientation.
#pragma once

#include <cstdint>

#include "host/host.h"

struct DirtyRect {
  int left, top, right, bottom;
};

// The window bitmap that the back buffer's pixels live in, and the two border
// bitmaps when the application asks for borders.
class DibBuffer {
 public:
  DibBuffer() = default;
  virtual ~DibBuffer();
  DibBuffer(const DibBuffer&) = delete;
  DibBuffer& operator=(const DibBuffer&) = delete;

  bool Create(int width, int height);
  bool CreateBorders(int screenWidth, int screenHeight, int borderWidth, int borderHeight);

  host::WindowBitmap* picture = nullptr;
  host::WindowBitmap* borderA = nullptr;
  host::WindowBitmap* borderB = nullptr;
  int width = 0, height = 0;
  int borderCreatedWidth = 0, borderCreatedHeight = 0;
  int borderWidth = 0, borderHeight = 0;
};

struct DisplayState {
  int backBufferWidth = 0;
  int backBufferHeight = 0;
  host::FrameBufferInfo rawFrameInfo;
  bool stridesMatch = true;
  DibBuffer* dib = nullptr;
  bool orientationApi = false;
  // Up to 400 rectangles copied instead of the whole frame when present.
  DirtyRect dirtyRects[400] = {};
  int dirtyRectCount = 0;
  bool fpsStarted = false;
  uint32_t fpsStart = 0;
  int fpsFrames = 0;
  int fpsValue = 0;  // 8.8 fixed point
  char fpsText[32] = "";
};

extern DisplayState g_display;

bool SetUpDisplay();
void PresentFrame();
void PresentRaw();
void PresentRotated();
void PresentDirtyRects(uint8_t* destination);
void PresentBorders();
void PaintDib();
void PaintDibBorders();
void CloseDisplay();
void ClearScreen();
bool QueryRawFrameBuffer();
void LoadDisplaySettingsApi();
void UnloadDisplaySettingsApi();
int QueryOrientation();
bool SetOrientation(int orientation);
void ForcePortrait();
void DestroyDibBuffer(DibBuffer** dib);
// The frame-rate text of the overlay, "%2.2f fps".
const char* FrameRateText();
// A diagnostic box with the raw frame buffer's layout, the device's OEM text and
// the screen and back-buffer sizes.
void FrameBufferInfo();
