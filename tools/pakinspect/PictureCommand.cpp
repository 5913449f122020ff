/*
 * Decodes one picture with the engine's image loaders and writes it out as one or two PNG files.
 * DecodePictureCommand gives the loaders a bare application object and gets a Surface back, either
 * from an archive through LoadImage or from a plain file whose first bytes choose the decoder. The
 * application's pixel format then tells WritePictures how to widen the 16-bit pixels to RGB, and
 * an alpha plane goes into a grey PNG of its own.
 */
#include "tools/pakinspect/PictureCommand.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "engine/io/MemoryFile.h"
#include "engine/io/PakArchive.h"
#include "host/common/EnginePath.h"
#include "tools/pakgen/ImageWriters.h"
#include "tools/pakinspect/ArchiveCommands.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

constexpr int kExitFailure = 1;

constexpr char kAlphaOutputSuffix[] = "_a.png";

// The loaders see only what the game would: the archive, or plain files.
class InspectApp : public EngineApp {
 public:
  bool Pause() override { return true; }
  bool CreateOptions() override { return false; }
  bool LoadFonts() override { return true; }
  String GetImagesFolder() override { return String(); }
  String GetSoundsFolder() override { return String(); }
  String GetSaveFolder() override { return String(); }
  // Both archive names stay empty; DecodePictureCommand puts the archive it opens into mainArchive
  // itself.
  String GetMainArchiveName() override { return String(); }
  String GetSecondArchiveName() override { return String(); }
};

std::string AlphaPathOf(const std::string& out) {
  const size_t n = out.size();
  // The match is case-sensitive: tank.png gives tank_a.png, but tank.PNG gives tank.PNG_a.png.
  if (n > 4 && out.compare(n - 4, 4, ".png") == 0) return out.substr(0, n - 4) + kAlphaOutputSuffix;
  return out + kAlphaOutputSuffix;
}

// 5-6-5 (or 4-4-4) back to 8 bits a channel, low bits filled from the high
// ones so white stays white.
void Unpack(uint16_t v, bool is444, uint8_t* rgb) {
  if (is444) {
    const int r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
    // Repeating the four bits spreads 0..15 evenly over 0..255: 10 becomes 160 + 10 = 170, and 15
    // becomes 255.
    rgb[0] = static_cast<uint8_t>(r << 4 | r);
    rgb[1] = static_cast<uint8_t>(g << 4 | g);
    rgb[2] = static_cast<uint8_t>(b << 4 | b);
    return;
  }
  const int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  // Five bits borrow their top three and six bits their top two: red 16 becomes 128 + 4 = 132, and
  // green 63 becomes 252 + 3 = 255.
  rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
  rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
  rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}

bool WritePictures(const Surface& surface, const std::string& out, bool is444) {
  // Pixels and alpha are both walked as one run of w * h entries, so the buffer's size counts
  // here, not the Width() and Height() that the command prints.
  const int w = surface.BufferWidth(), h = surface.BufferHeight();
  if (!surface.Pixels()) {
    std::fprintf(stderr, "pakinspect: the picture has no pixels\n");
    return false;
  }
  const auto* pixels = static_cast<const uint16_t*>(surface.Pixels());
  // The cast comes first so that the whole product is worked out in size_t rather than int.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) Unpack(pixels[i], is444, &rgb[i * 3]);
  const std::vector<uint8_t> png = EncodePng(w, h, PngColour::Rgb, rgb);
  if (png.empty() || !ZipWriter::WriteFile(out, png)) {
    std::fprintf(stderr, "pakinspect: cannot write %s\n", out.c_str());
    return false;
  }
  // The colour file is already written by now, so a failure further down leaves it in place and
  // still answers false.
  if (!surface.Alpha()) return true;
  const std::vector<uint8_t> grey(surface.Alpha(), surface.Alpha() + static_cast<size_t>(w) * h);
  const std::string alphaPath = AlphaPathOf(out);
  const std::vector<uint8_t> alphaPng = EncodePng(w, h, PngColour::Grey, grey);
  if (alphaPng.empty() || !ZipWriter::WriteFile(alphaPath, alphaPng)) {
    std::fprintf(stderr, "pakinspect: cannot write %s\n", alphaPath.c_str());
    return false;
  }
  return true;
}

// A plain file by its first bytes, since its name need not tell.
Surface* DecodePlainFile(EngineApp& app, const std::string& hostPath) {
  MemoryFile file;
  const String path(host::EnginePathFromHost(host::AbsoluteHostPath(hostPath)).c_str());
  if (!file.Open(&app, path, kFileRead)) {
    std::fprintf(stderr, "pakinspect: cannot read %s\n", hostPath.c_str());
    return nullptr;
  }
  uint8_t magic[2] = {};
  // JPEG data starts with FF D8. Anything else, including a file shorter than two bytes, goes to
  // the PNG decoder to accept or refuse.
  const bool jpeg = file.Read(magic, 2) == 2 && magic[0] == 0xFF && magic[1] == 0xD8;
  // Takes back the two bytes just read, so the decoder sees the file from its start.
  file.Seek(0, kSeekBegin);
  return jpeg ? DecodeJpegFile(&app, file, nullptr) : DecodePngFile(&app, file, nullptr);
}

}  // namespace

int DecodePictureCommand(const char* archiveHostPath, const char* name, const char* outPath) {
  InspectApp app;
  std::unique_ptr<Surface> picture;
  if (archiveHostPath) {
    auto* archive = new (std::nothrow) PakArchive(&app);
    if (!archive) return kExitFailure;
    // LoadImage is given only the application and a path, so the archive has to be in place here
    // before that call.
    app.mainArchive = archive;
    const std::string path = host::EnginePathFromHost(host::AbsoluteHostPath(archiveHostPath));
    const PakResult result = archive->Open(path.c_str());
    if (result != kPakDone) {
      return ReportPakFailure("open", result);
    }
    std::string member = name;
    for (char& c : member) {
      if (c == '/') c = '\\';
    }
    // Members are found by their full path under the archive's folder.
    const String full = archive->GetDirectory() + String(member.c_str());
    picture.reset(LoadImage(&app, full));
  } else {
    app.archivesOn = 0;
    picture.reset(DecodePlainFile(app, name));
  }
  // Reached from both routes; after an unreadable plain file this line follows the one
  // DecodePlainFile has printed.
  if (!picture) {
    std::fprintf(stderr, "pakinspect: %s does not decode as a picture\n", name);
    return kExitFailure;
  }
  DisplayProperties properties;
  app.GetDisplayProperties(properties);
  std::printf("%s: %dx%d%s\n", name, picture->Width(), picture->Height(),
              picture->Alpha() ? " with alpha" : "");
  // Any format other than kPixelFormat444 is unpacked as 5-6-5. A wrong choice here would show as
  // false colours, not as an error.
  return WritePictures(*picture, outPath, properties.pixelFormat == kPixelFormat444) ? 0
                                                                                     : kExitFailure;
}
