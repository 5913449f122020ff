// The naming rule that turns a picture name into its image files.
#include "engine/graphics/ImageLoader.h"

#include <cstring>
#include <string>

#include "engine/base/String.h"
#include "engine/graphics/Surface.h"

namespace {

String WithSuffix(const String& base, const char* suffix) { return base + String(suffix); }

}  // namespace

// Only the last four characters are compared: "hero.png" (length 8) gives "hero", while
// "hero.jpeg" comes back whole.
String ImageBaseName(const String& name) {
  const int length = name.Length();
  if (length < 5) return name;
  const char* tail = name.CStr() + length - 4;
  if (std::strcmp(tail, ".jpg") != 0 && std::strcmp(tail, ".png") != 0) return name;
  return String(std::string(name.CStr(), static_cast<size_t>(length - 4)).c_str());
}

Surface* LoadImage(AppServices* app, const String& name, Surface* surface) {
  if (!app) return nullptr;
  const String base = ImageBaseName(name);
  Surface* loaded = DecodeJpeg(app, WithSuffix(base, ".jpg"), surface);
  // The failed JPEG try has already deleted a surface it made itself, so the PNG try starts again
  // from the caller's own pointer, null or not.
  if (!loaded) return DecodePng(app, WithSuffix(base, ".png"), surface);
  // A missing or broken alpha file leaves the picture opaque.
  DecodeJpegAlpha(app, WithSuffix(base, "_a.jpg"), loaded);
  if (loaded->OnLoaded()) return loaded;
  // Only a surface the decoder made is deleted here; the caller's own survives the failure.
  if (!surface) delete loaded;
  return nullptr;
}

Surface* LoadAlphaImage(AppServices* app, const String& name, Surface* surface) {
  if (!app) return nullptr;
  const String base = ImageBaseName(name);
  Surface* loaded = DecodeJpegAlpha(app, WithSuffix(base, ".jpg"), surface);
  // A null surface makes each try create its own.
  return loaded ? loaded : DecodePngAlpha(app, WithSuffix(base, ".png"), surface);
}
