/*
 * Picks at start-up how the back buffer reaches the screen, then follows that choice for each
 * frame. SetUpDisplay measures the screen, queries the raw frame buffer, lets the application
 * place its picture and, for the window and raw paths, creates a DibBuffer whose bitmaps lend
 * their pixels to the application's surfaces. PresentFrame and PresentBorders read the resulting
 * state in g_display and g_platform to choose between painting a window bitmap and copying into
 * the panel's memory. They therefore depend on a SetUpDisplay that succeeded. CloseDisplay takes
 * the bitmaps, the display and the input down again.
 */
#include "engine/platform/Display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framework/EngineApp.h"
#include "engine/base/TextConversion.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/FrameCopy.h"
#include "engine/platform/FullScreen.h"
#include "engine/platform/Gapi.h"
#include "engine/platform/MessageBoxes.h"
#include "engine/platform/OsVersion.h"
#include "engine/platform/PlatformState.h"

// Shared by set-up and presenting: SetUpDisplay fixes the sizes, the frame-buffer layout and
// stridesMatch once, and the copy routines trust them on later frames without measuring again.
DisplayState g_display;

namespace {

constexpr DisplayMode kDisplayModeDib = DisplayModeDib;
constexpr DisplayMode kDisplayModeGapi = DisplayModeGapi;
constexpr DisplayMode kDisplayModeRaw = DisplayModeRawFrameBuffer;
constexpr DisplayMode kDisplayModeSelfPresenting = DisplayModeSelfPresenting;
// The logical size used whenever the raw path is not taken; it replaces the measured metrics
// before the application chooses its placement.
constexpr int kGapiScreenWidth = 176;
constexpr int kGapiScreenHeight = 220;

// Folds a missing application and a missing back buffer into one null, so callers have a single
// pointer to test.
uint8_t* BackBufferBytes(EngineApp* app) {
  return app && app->backBuffer ? static_cast<uint8_t*>(app->backBuffer->Pixels()) : nullptr;
}

// True when a landscape logical screen sits on a panel whose memory is laid out in portrait. The
// screen size here is the one left by the application's placement, not the measured one.
bool IsRotatedLayout() {
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  return g_platform.screenWidth == 320 && g_platform.screenHeight == 240 && fb.width == 240 &&
         fb.height == 320;
}

// Averages over blocks of 100 calls. The first call only starts the clock, and the text keeps its
// last value until a block is full.
void UpdateFrameRate() {
  uint32_t now = host::Get().GetTickCount();
  if (!g_display.fpsStarted) {
    g_display.fpsStarted = true;
    g_display.fpsStart = now;
  }
  if (++g_display.fpsFrames <= 99) return;
  // Unsigned subtraction stays right when the tick counter wraps, and the minimum of 1 prevents a
  // division by zero when 100 frames fall within one tick.
  uint32_t elapsed = std::max<uint32_t>(1, now - g_display.fpsStart);
  // 100 frames in 4000 ms give 100 * 256 * 1000 / 4000 = 6400, which is 25 in 8.8 fixed point; the
  // shift below then prints "25.00 fps".
  g_display.fpsValue = static_cast<int>(static_cast<uint64_t>(g_display.fpsFrames) * 256 * 1000 / elapsed);
  std::snprintf(g_display.fpsText, sizeof g_display.fpsText, "%2.2f fps",
                static_cast<double>(g_display.fpsValue >> 8));
  g_display.fpsFrames = 0;
  g_display.fpsStart = now;
}

// Copies rows of pixels into the frame buffer with its own strides. Rows and
// columns beyond the frame buffer are dropped.
void CopyStrided(const uint16_t* source, int width, int height, int sourcePitch, uint8_t* destination,
                 int xStride, int yStride, int maxWidth, int maxHeight) {
  // Clearing the lowest bit keeps both strides a whole number of 16-bit pixels. A limit of zero or
  // less, as when a border fills the panel, copies nothing.
  CopyPixelsStrided(source, std::min(width, maxWidth), std::min(height, maxHeight), sourcePitch,
                    destination, xStride & ~1, yStride & ~1);
}

// Copies a picture placed at (logicalX, logicalY) of a landscape screen onto
// the portrait panel: logical (x, y) goes to column y and row height - 1 - x,
// walking the panel by its own strides. What falls off the panel is dropped.
void CopyTurned(const uint16_t* source, int width, int height, int sourcePitch, int logicalX,
                int logicalY) {
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  ptrdiff_t dx = fb.xStride & ~1;
  ptrdiff_t dy = fb.yStride & ~1;
  // Logical x runs along the panel's rows and logical y along its columns, so x is cut to the
  // panel's height and y to its width. With a panel 320 rows high and logicalX 10, at most 310
  // source columns remain.
  int x0 = std::max(0, -logicalX), x1 = std::min(width, fb.height - logicalX);
  int y0 = std::max(0, -logicalY), y1 = std::min(height, fb.width - logicalY);
  if (x0 >= x1 || y0 >= y1) return;
  // The address where source pixel (x0, y0) lands. With 320 rows, logicalX 10 and x0 0 that is row
  // 309; CopyPixelsTurned then steps one row up for each further source column.
  uint8_t* first = fb.pixels + dx * (logicalY + y0) + dy * (fb.height - 1 - logicalX - x0);
  CopyPixelsTurned(source + static_cast<ptrdiff_t>(sourcePitch) * y0 + x0, x1 - x0, y1 - y0,
                   sourcePitch, first, dx, dy);
}

}  // namespace

// ---------------------------------------------------------------- DibBuffer

DibBuffer::~DibBuffer() {
  // Without an installed host there is nothing to hand the bitmaps back to. Each pointer is tested
  // by itself because a failed CreateBorders can leave just one border bitmap.
  if (!host::IsInstalled()) return;
  host::System& system = host::Get();
  if (picture) system.DestroyWindowBitmap(picture);
  if (borderA) system.DestroyWindowBitmap(borderA);
  if (borderB) system.DestroyWindowBitmap(borderB);
}

namespace {

// A bitmap the surfaces can draw into: its pixels lent, at the size asked.
// Anything else is given back at once.
host::WindowBitmap* LentBitmap(int w, int h) {
  host::System& system = host::Get();
  host::WindowBitmap* bitmap = system.CreateWindowBitmap(w, h);
  // The same width and height are later passed to BorrowPixels, so a bitmap of another size would
  // be described wrongly to the surface.
  if (bitmap && (!bitmap->pixels || bitmap->width != w || bitmap->height != h)) {
    system.DestroyWindowBitmap(bitmap);
    bitmap = nullptr;
  }
  return bitmap;
}

// Surfaces still pointing into the window bitmaps let go of them before the
// bitmaps are destroyed; they are left without pixels, which draws nothing.
void DropBorrowedPixels(EngineApp* app, const DibBuffer& dib) {
  const host::WindowBitmap* bitmaps[] = {dib.picture, dib.borderA, dib.borderB};
  for (Surface* s : {app->backBuffer, app->borderSurfaceA, app->borderSurfaceB}) {
    if (!s || !s->PixelsBorrowed()) continue;
    for (const host::WindowBitmap* b : bitmaps) {
      // Matching by address leaves alone a surface that borrowed its pixels elsewhere. LentBitmap
      // gives out no bitmap with null pixels, so a surface already emptied cannot match the next
      // one.
      if (b && s->Pixels() == b->pixels) s->ReturnBorrowedPixels();
    }
  }
}

// Lends the window bitmaps' pixels to the surfaces; false when one refuses.
bool LendBitmaps(EngineApp* app, const DibBuffer& dib) {
  // Needs a picture from a successful Create. A surface that does not exist counts as served.
  // Loans made before a refusal stay in place, so on false the caller has to run
  // DropBorrowedPixels before destroying the bitmaps.
  if (app->backBuffer && !app->backBuffer->BorrowPixels(dib.picture->pixels, dib.width,
                                                        dib.height)) {
    return false;
  }
  // No borders were asked for, which is a success.
  if (!dib.borderA || !dib.borderB) return true;
  const int w = dib.borderCreatedWidth, h = dib.borderCreatedHeight;
  if (app->borderSurfaceA && !app->borderSurfaceA->BorrowPixels(dib.borderA->pixels, w, h)) {
    return false;
  }
  return !app->borderSurfaceB || app->borderSurfaceB->BorrowPixels(dib.borderB->pixels, w, h);
}

}  // namespace

// For a fresh buffer: an earlier picture is not released here. The size is recorded only on
// success.
bool DibBuffer::Create(int w, int h) {
  picture = LentBitmap(w, h);
  if (!picture) return false;
  width = w;
  height = h;
  return true;
}

// A border dimension of zero or less spans the screen: 0 by 20 on a 240x320 screen creates two
// 240x20 bitmaps. The requested values are kept as well, because PaintDibBorders tells side
// borders from top and bottom ones by borderWidth.
bool DibBuffer::CreateBorders(int screenWidth, int screenHeight, int bw, int bh) {
  borderWidth = bw;
  borderHeight = bh;
  borderCreatedWidth = bw > 0 ? bw : screenWidth;
  borderCreatedHeight = bh > 0 ? bh : screenHeight;
  borderA = LentBitmap(borderCreatedWidth, borderCreatedHeight);
  borderB = LentBitmap(borderCreatedWidth, borderCreatedHeight);
  return borderA && borderB;
}

// Clears the caller's pointer before deleting, so g_display.dib never names a buffer under
// destruction and a second call does nothing.
void DestroyDibBuffer(DibBuffer** dib) {
  if (!dib || !*dib) return;
  DibBuffer* d = *dib;
  *dib = nullptr;
  delete d;
}

// ---------------------------------------------------------------- set-up

void LoadDisplaySettingsApi() { g_display.orientationApi = host::Get().HasOrientationApi(); }

// From here on QueryOrientation answers 0 and SetOrientation leaves the screen as it is.
void UnloadDisplaySettingsApi() { g_display.orientationApi = false; }

// 0 stands both for the unturned screen and for a system that cannot be asked, so callers that
// compare with 0 do nothing in either case.
int QueryOrientation() {
  if (!IsOs52OrLater() || !g_display.orientationApi) return 0;
  return host::Get().QueryDisplayOrientation();
}

// The answer is true even when the request is skipped, so it does not tell whether the screen
// turned.
bool SetOrientation(int orientation) {
  if (IsOs52OrLater() && g_display.orientationApi) host::Get().SetDisplayOrientation(orientation);
  return true;
}

// Idle until SetUpDisplay has finished, which resets the orientation by itself along the way.
void ForcePortrait() {
  if (g_platform.displayReady && QueryOrientation() != 0) SetOrientation(0);
}

// Covers the size currently in g_platform, so the metrics have to be read first.
void ClearScreen() { host::Get().FillWindowBlack(0, 0, g_platform.screenWidth, g_platform.screenHeight); }

// The layout is reset before the query and again after a failure, so nothing stale or half-filled
// reaches later copies. A successful query without a pixel pointer also answers false, but its
// layout stays for the diagnostic box.
bool QueryRawFrameBuffer() {
  g_display.rawFrameInfo = host::FrameBufferInfo();
  if (!host::Get().QueryRawFrameBuffer(g_display.rawFrameInfo)) {
    g_display.rawFrameInfo = host::FrameBufferInfo();
    return false;
  }
  return g_display.rawFrameInfo.pixels != nullptr;
}

// Stops at the first step that fails and answers false; steps already done are not undone here,
// apart from the DibBuffer. The order matters, since later steps read sizes and modes set by
// earlier ones.
bool SetUpDisplay() {
  EngineApp* app = g_platform.application;
  if (!app) return false;
  app->SetApp(app);
  if (!app->LoadOptions()) return false;

  host::System& system = host::Get();
  system.GetScreenMetrics(g_platform.screenWidth, g_platform.screenHeight);
  if (app->clearScreenAtSetUp) ClearScreen();

  app->SetOrientationRequest(0);
  // A screen at least as wide as high may have been turned. Orientations 1 and 4 are passed on as
  // requests 1 and 2, other values as 0, and the screen itself is put back to 0.
  if (g_platform.screenWidth >= g_platform.screenHeight) {
    int orientation = QueryOrientation();
    if (orientation != 0) {
      if (orientation == 1) app->SetOrientationRequest(1);
      if (orientation == 4) app->SetOrientationRequest(2);
      SetOrientation(0);
      // Turning the screen back can swap width and height, so the metrics are read again.
      system.GetScreenMetrics(g_platform.screenWidth, g_platform.screenHeight);
    }
  }

  bool raw = false;
  // Above 320 pixels the raw path needs both a frame buffer and an application that supports high
  // resolution. With the frame buffer alone, raw stays false, pointerShift becomes 1 and the mode
  // set here is replaced below.
  if (g_platform.screenWidth > 320) {
    if (QueryRawFrameBuffer()) {
      app->displayMode = kDisplayModeRaw;
      if (app->SupportsHighResolution()) {
        g_platform.pointerShift = 0;
        raw = true;
      }
    }
    if (!raw) {
      g_platform.screenWidth /= 2;
      g_platform.screenHeight /= 2;
      g_platform.pointerShift = 1;
    }
  } else {
    g_platform.pointerShift = 0;
    if (QueryRawFrameBuffer()) {
      app->displayMode = kDisplayModeRaw;
      raw = true;
    }
  }
  // CloseDisplay relies on this flag to know whether GapiOpenDisplay was used.
  g_platform.rawFrameBuffer = raw;
  if (!raw) {
    app->displayMode = kDisplayModeGapi;
    g_platform.screenWidth = kGapiScreenWidth;
    g_platform.screenHeight = kGapiScreenHeight;
    if (!GapiOpenDisplay()) return false;
  }

  if (!OpenInput()) return false;
  // Set on the raw path too, once input is open.
  g_platform.gapiReady = true;

  EnterFullScreen();
  if (app->clearScreenAtSetUp) ClearScreen();

  // From here the screen size in g_platform is the logical size of the application's picture, no
  // longer that of the device.
  DisplayPlacement placement = app->ChooseDisplayMode(g_platform.screenWidth, g_platform.screenHeight);
  g_platform.screenWidth = placement.logicalWidth;
  g_platform.screenHeight = placement.logicalHeight;
  app->placement = placement;
  // The raw copies know neither scaling nor the placement's offsets, so such a picture has to go
  // through the window bitmap.
  if (placement.scaled || placement.left > 0 || placement.top > 0) app->displayMode = kDisplayModeDib;

  if (!app->Initialise(g_platform.screenWidth, g_platform.screenHeight)) return false;

  if (app->backBuffer) {
    g_display.backBufferWidth = app->backBuffer->BufferWidth();
    g_display.backBufferHeight = app->backBuffer->BufferHeight();
  } else {
    g_display.backBufferWidth = g_platform.screenWidth;
    g_display.backBufferHeight = g_platform.screenHeight;
  }

  // stridesMatch lets PresentRaw move the frame with one memcpy: pixels 2 bytes apart and rows end
  // to end. A back buffer 240 pixels wide needs a yStride of 480; with 512 the strided copy is
  // used.
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  // A panel narrower than the picture has no room for whole rows, even with the
  // same row pitch.
  g_display.stridesMatch = raw && fb.xStride == 2 && fb.yStride == 2 * g_display.backBufferWidth &&
                           g_display.backBufferWidth == g_platform.screenWidth &&
                           fb.width >= g_display.backBufferWidth;

  // The raw path gets a bitmap as well, so that PresentFrame can go through the window while
  // gdiRepaint is set. A self-presenting application gets none.
  if (app->displayMode == kDisplayModeDib || (raw && app->displayMode != kDisplayModeSelfPresenting)) {
    g_display.dib = new DibBuffer();
    if (!g_display.dib->Create(g_display.backBufferWidth, g_display.backBufferHeight)) {
      ShowMessage(u"Failed to create DIB buffer");
      DestroyDibBuffer(&g_display.dib);
      return false;
    }
    const bool bordered = app->borderWidth > 0 || app->borderHeight > 0;
    if (bordered && !g_display.dib->CreateBorders(g_platform.screenWidth, g_platform.screenHeight,
                                                  app->borderWidth, app->borderHeight)) {
      ShowMessage(u"Failed to create DIB borders");
      DestroyDibBuffer(&g_display.dib);
      return false;
    }
    // Every surface draws straight into its bitmap, or set-up ends: a surface
    // that kept its own pixels would never reach the window.
    if (!LendBitmaps(app, *g_display.dib)) {
      // The back buffer may already have borrowed its pixels when a border surface refuses, so
      // loans end before the bitmaps go.
      DropBorrowedPixels(app, *g_display.dib);
      ShowMessage(bordered ? u"Failed to create DIB borders" : u"Failed to create DIB buffer");
      DestroyDibBuffer(&g_display.dib);
      return false;
    }
  }

  StartFrameTimer();
  // Set last, so a failed set-up does not enable ForcePortrait.
  g_platform.displayReady = true;
  return true;
}

void CloseDisplay() {
  DestroyDibBuffer(&g_display.dib);
  if (!g_platform.rawFrameBuffer) GapiCloseDisplay();
  g_platform.gapiReady = false;
  CloseInput();
}

// ---------------------------------------------------------------- presenting

const char* FrameRateText() { return g_display.fpsText; }

void FrameBufferInfo() {
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  std::string oem = UnicodeToAnsiString(host::Get().GetOemInfo());
  // The frame pointer as the device's 32-bit %d shows it.
  uintptr_t address = reinterpret_cast<uintptr_t>(fb.pixels);
  // Only the low 32 bits are kept and read as signed: 0x80001000 shows as -2147479552.
  int framePointer = static_cast<int>(static_cast<uint32_t>(address));
  const char* format =
      "FrameBufferInfo: Format=%d, BPP=%d, FP=%d, cxSt=%d, cySt=%d, fb_w=%d, fb_h=%d, OEM=%s, "
      "scr_w=%d, scr_h=%d, db_w=%d, db_h=%d";
  // The first call writes nothing and only measures. The second must get the same arguments, or
  // the length would not fit the text.
  int length = std::snprintf(nullptr, 0, format, fb.format, fb.bitsPerPixel, framePointer,
                             fb.xStride, fb.yStride, fb.width, fb.height, oem.c_str(),
                             g_platform.screenWidth, g_platform.screenHeight,
                             g_display.backBufferWidth, g_display.backBufferHeight);
  if (length < 0) return;
  // One extra byte for the terminator, which the resize below removes again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, fb.format, fb.bitsPerPixel, framePointer, fb.xStride,
                fb.yStride, fb.width, fb.height, oem.c_str(), g_platform.screenWidth,
                g_platform.screenHeight, g_display.backBufferWidth, g_display.backBufferHeight);
  text.resize(static_cast<size_t>(length));
  ShowText(text.c_str());
}

// Self-presenting comes first, then the window bitmap, then the raw copy. Without a bitmap,
// gdiRepaint has no effect and the raw path is still tried.
void PresentFrame() {
  EngineApp* app = g_platform.application;
  if (!app) return;
  if (app->showFps) UpdateFrameRate();

  if (app->displayMode == kDisplayModeSelfPresenting) {
    if (app->backBuffer) app->backBuffer->Present();
    return;
  }
  if (g_display.dib && (g_power.gdiRepaint || app->displayMode == kDisplayModeDib)) {
    // gdiRepaint only marks the window for repainting; the window-bitmap mode paints at once.
    if (g_power.gdiRepaint) {
      host::Get().InvalidateWindow();
    } else {
      PaintDib();
    }
    return;
  }
  if (g_platform.rawFrameBuffer) {
    PresentRaw();
    host::Get().FlushFrameBuffer();
  }
  // The game-API path never opens on this host (see Gapi.h).
}

// A portrait panel under a landscape screen needs turning, so it is tested before the straight
// copies. Those use one memcpy or the dirty rectangles when the strides match, and a row-by-row
// copy otherwise.
void PresentRaw() {
  EngineApp* app = g_platform.application;
  const uint8_t* source = BackBufferBytes(app);
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  if (!source || !fb.pixels) return;
  if (IsRotatedLayout()) {
    PresentRotated();
    return;
  }
  int borderHeight = app->borderHeight > 0 ? app->borderHeight : 0;
  if (g_display.stridesMatch) {
    // Skips the top border. Matching strides make screenWidth * 2 the row pitch: 240 pixels and 20
    // border rows give 9600 bytes.
    uint8_t* destination = fb.pixels + static_cast<ptrdiff_t>(g_platform.screenWidth) * borderHeight * 2;
    // 400 is the size of the array; a count of 0 or beyond it means the whole frame is copied.
    if (g_display.dirtyRectCount >= 1 && g_display.dirtyRectCount <= 400) {
      PresentDirtyRects(destination);
      return;
    }
    // Rows left under the border: a 320-row buffer below 20 border rows on a 320-row panel copies
    // 300. A border taller than the panel gives a negative count and no copy.
    int rows = std::min(g_display.backBufferHeight, fb.height - borderHeight);
    if (rows > 0)
      std::memcpy(destination, source, static_cast<size_t>(g_platform.screenWidth) * rows * 2);
    return;
  }
  uint8_t* destination = fb.pixels + static_cast<ptrdiff_t>(fb.yStride) * borderHeight;
  CopyStrided(reinterpret_cast<const uint16_t*>(source), g_display.backBufferWidth,
              g_display.backBufferHeight, g_display.backBufferWidth, destination, fb.xStride, fb.yStride,
              fb.width, fb.height - borderHeight);
}

// A 320x240 picture on a 240x320 panel: source (x, y) goes to column y and
// row 319 - x. The start is the panel's last row by its own stride.
void PresentRotated() {
  EngineApp* app = g_platform.application;
  const uint8_t* source = BackBufferBytes(app);
  if (!source || !g_display.rawFrameInfo.pixels) return;
  // The side border shifts the picture along logical x, which on the panel means rows counted from
  // the bottom: with 40, source column 0 lands on row 279 of 320.
  int borderWidth = app->borderWidth > 0 ? app->borderWidth : 0;
  CopyTurned(reinterpret_cast<const uint16_t*>(source), g_display.backBufferWidth,
             g_display.backBufferHeight, g_display.backBufferWidth, borderWidth, 0);
}

// Expects matching strides and a destination already moved past the top border, as PresentRaw
// passes it.
void PresentDirtyRects(uint8_t* destination) {
  EngineApp* app = g_platform.application;
  const uint16_t* source = reinterpret_cast<const uint16_t*>(BackBufferBytes(app));
  if (!source) return;
  // One pitch serves both sides, because stridesMatch makes the screen width, the back buffer's
  // width and the panel's row pitch agree.
  int pitch = g_platform.screenWidth;
  int bufferWidth = g_display.backBufferWidth;
  int bufferHeight = g_display.backBufferHeight;
  // Rows below the panel's last one are dropped.
  int borderHeight = app->borderHeight > 0 ? app->borderHeight : 0;
  int panelRows = g_display.rawFrameInfo.height - borderHeight;
  for (int i = 0; i < g_display.dirtyRectCount; ++i) {
    DirtyRect r = g_display.dirtyRects[i];
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) continue;
    int left = r.left, top = r.top;
    // Turns the rectangle into back-buffer coordinates. With a buffer height of 320, left 10, top
    // 20, right 40 and bottom 60 become columns 20 to 59 and rows 280 to 309. The swap comes last
    // because the lines before it need the unturned width.
    if (app->orientationMode == 1) {
      left = r.top;
      top = bufferHeight - r.left - w;
      std::swap(w, h);
    } else if (app->orientationMode == 2) {
      // The opposite turn: with a buffer width of 240 the same rectangle becomes columns 180 to
      // 219 and rows 10 to 39.
      left = bufferWidth - h - r.top;
      top = r.left;
      std::swap(w, h);
    }
    // Rectangles reaching outside the picture are cut to it.
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    int x1 = std::min(left + w, bufferWidth);
    int y1 = std::min({top + h, bufferHeight, panelRows});
    for (int y = y0; y < y1; ++y) {
      std::memcpy(destination + (static_cast<size_t>(y) * pitch + x0) * 2,
                  source + static_cast<size_t>(y) * pitch + x0, static_cast<size_t>(x1 - x0) * 2);
    }
  }
}

void PaintDib() {
  EngineApp* app = g_platform.application;
  DibBuffer* dib = g_display.dib;
  if (!app || !dib || !dib->picture || !dib->picture->pixels) return;
  const DisplayPlacement& p = app->placement;
  host::System& system = host::Get();
  // A placement without a shown size falls back to the size of the picture.
  int shownWidth = p.shownWidth > 0 ? p.shownWidth : dib->width;
  int shownHeight = p.shownHeight > 0 ? p.shownHeight : dib->height;
  // Scaling passes the shown size together with the logical one; otherwise both pairs are equal
  // and the picture is not stretched.
  if (p.scaled) {
    system.PaintWindowBitmap(*dib->picture, p.left, p.top, shownWidth, shownHeight, p.logicalWidth,
                             p.logicalHeight);
  } else {
    system.PaintWindowBitmap(*dib->picture, p.left, p.top, shownWidth, shownHeight, shownWidth,
                             shownHeight);
  }
  // Blackens equal margins on both sides of the picture: left 20 and width 200 give bars at 0 to
  // 19 and 220 to 239. Top and bottom bars are drawn only when there is no left margin.
  if (p.left > 0) {
    system.FillWindowBlack(0, 0, p.left, shownHeight);
    system.FillWindowBlack(p.left + shownWidth, 0, p.left, shownHeight);
  } else if (p.top > 0) {
    system.FillWindowBlack(0, 0, shownWidth, p.top);
    system.FillWindowBlack(0, p.top + shownHeight, shownWidth, p.top);
  }
}

void PaintDibBorders() {
  EngineApp* app = g_platform.application;
  DibBuffer* dib = g_display.dib;
  if (!app || !dib || !dib->borderA || !dib->borderB || !dib->borderA->pixels ||
      !dib->borderB->pixels) {
    return;
  }
  host::System& system = host::Get();
  int w = dib->borderCreatedWidth, h = dib->borderCreatedHeight;
  system.PaintWindowBitmap(*dib->borderA, 0, 0, w, h, w, h);
  // The second border goes just past the picture, to its right when a border width was asked for
  // and below it otherwise: width 20 and a 200-pixel picture put it at x 220.
  if (dib->borderWidth > 0) {
    system.PaintWindowBitmap(*dib->borderB, dib->borderWidth + g_display.backBufferWidth, 0, w, h, w, h);
  } else {
    system.PaintWindowBitmap(*dib->borderB, 0, dib->borderHeight + g_display.backBufferHeight, w, h, w, h);
  }
}

// Chooses the path as PresentFrame does, but paints the window borders directly even while
// gdiRepaint is set. The raw path handles only borders with a height.
void PresentBorders() {
  EngineApp* app = g_platform.application;
  if (!app) return;
  if (g_display.dib && (g_power.gdiRepaint || app->displayMode == kDisplayModeDib)) {
    PaintDibBorders();
    return;
  }
  if (!g_platform.rawFrameBuffer || app->borderHeight <= 0 || !app->borderSurfaceA || !app->borderSurfaceB)
    return;
  // Border strips above and below the picture, with the panel's strides.
  const host::FrameBufferInfo& fb = g_display.rawFrameInfo;
  Surface* a = app->borderSurfaceA;
  Surface* b = app->borderSurfaceB;
  if (!fb.pixels || !a->Pixels() || !b->Pixels()) return;
  // The first row after the top strip and the picture: 20 + 280 gives 300.
  int below = app->borderHeight + g_display.backBufferHeight;
  if (IsRotatedLayout()) {
    CopyTurned(static_cast<const uint16_t*>(a->Pixels()), a->BufferWidth(), a->BufferHeight(),
               a->BufferWidth(), 0, 0);
    CopyTurned(static_cast<const uint16_t*>(b->Pixels()), b->BufferWidth(), b->BufferHeight(),
               b->BufferWidth(), 0, below);
    return;
  }
  CopyStrided(static_cast<const uint16_t*>(a->Pixels()), a->BufferWidth(), a->BufferHeight(),
              a->BufferWidth(), fb.pixels, fb.xStride, fb.yStride, fb.width, fb.height);
  // The bottom strip is skipped when no panel row is left for it, and otherwise cut to what
  // remains, here 20 rows of a 320-row panel starting at 300.
  if (below < fb.height) {
    CopyStrided(static_cast<const uint16_t*>(b->Pixels()), b->BufferWidth(), b->BufferHeight(),
                b->BufferWidth(), fb.pixels + static_cast<ptrdiff_t>(fb.yStride) * below, fb.xStride,
                fb.yStride, fb.width, fb.height - below);
  }
}
