// Pictures into surfaces. A named picture is "<base>.jpg" with "<base>_a.jpg"
// beside it as its alpha plane, or else "<base>.png" with its own alpha. Files
// are read whole through a MemoryFile opened on the name unchanged, so with
// the archives on they come from the archive.
//
// Every decoder takes (application, file name, surface or null): with a
// surface it decodes into it and never deletes it; with null it makes one
// with AppServices::NewSurface and deletes it again on any failure. Each answers
// the surface, or null on failure (a null application fails at once); a
// failed decode leaves a given surface's planes as they were, since the new
// plane replaces the old one only once the whole file has decoded.
// Pictures are stored turned for the surface's orientation; Width/Height of
// the result stay the picture's own size.
#pragma once

#include <cstddef>

class AppServices;
class File;
class String;
class Surface;

// Larger pictures are refused, so no size computation can overflow and a
// hostile header cannot ask for gigabytes.
constexpr size_t kMaxImageSide = 4096;

// The name with a final ".jpg" or ".png" (exact case) cut off; names of four
// characters or fewer are kept whole.
String ImageBaseName(const String& name);

// base.jpg (+ base_a.jpg as alpha, its failure ignored), else base.png.
Surface* LoadImage(AppServices* app, const String& name, Surface* surface = nullptr);
// A new alpha plane only: base.jpg's first sample, else base.png's alpha.
Surface* LoadAlphaImage(AppServices* app, const String& name, Surface* surface = nullptr);

// Pixels only; the alpha plane is left as it was.
Surface* DecodeJpeg(AppServices* app, const String& name, Surface* surface = nullptr);
// The first sample of every pixel (red, or grey) becomes the alpha plane.
Surface* DecodeJpegAlpha(AppServices* app, const String& name, Surface* surface = nullptr);
// Pixels, and an alpha plane when some alpha byte is below 255 (palette
// transparency included). Interlaced files are refused.
Surface* DecodePng(AppServices* app, const String& name, Surface* surface = nullptr);
// The PNG's alpha bytes (255 where it has none) become the alpha plane.
Surface* DecodePngAlpha(AppServices* app, const String& name, Surface* surface = nullptr);
// Paints a JPEG into a surface that already has its pixels, its top-left
// corner at logical (x, y), clipped to the surface; alpha is not touched.
Surface* DecodeJpegInto(AppServices* app, const String& name, Surface* surface, int x, int y);

// The same decoders over a file that is already open (read from its current
// position to its end); the file stays the caller's. For tools and fuzzers
// that hold the bytes themselves.
Surface* DecodeJpegFile(AppServices* app, File& file, Surface* surface);
Surface* DecodeJpegAlphaFile(AppServices* app, File& file, Surface* surface);
Surface* DecodePngFile(AppServices* app, File& file, Surface* surface);
Surface* DecodePngAlphaFile(AppServices* app, File& file, Surface* surface);

// For tests: the most memory libpng held at once during this thread's last
// PNG decode.
size_t LastPngLibraryPeak();
