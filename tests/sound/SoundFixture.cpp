/*
 * Builds the surroundings for the sound tests and measures what they play. SetUp writes the
 * effects and modules into a temporary sounds folder and installs a headless host and an
 * application; OpenManager then adds a running sound manager. Tests change something and call
 * Capture, which advances the host's audio and returns the samples, and PeakOf reduces these to
 * one loudness figure. Two free functions find Ogg pages and renew their checksums for tests that
 * edit files.
 */
#include "tests/sound/SoundFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/oggmake/EffectTable.h"
#include "tools/pakgen/DemoSounds.h"

namespace {

// Six buffers of 496 samples at 22050 Hz, rounded up.
constexpr uint32_t kQueuedMs = 140;

std::vector<uint8_t> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

}  // namespace

void SoundTest::SetUp() {
  ASSERT_FALSE(dir_.empty());
  soundsDir_ = dir_ / "Sounds" / "WAV";
  std::filesystem::create_directories(soundsDir_);
  host_ = std::make_unique<host::HeadlessHost>();
  host_->SetProgramPath((dir_ / "brastle").string());
  // The host is installed by plain pointer while host_ keeps ownership, so it has to be
  // uninstalled before it is freed.
  host::Install(host_.get());
  app_ = std::make_unique<SoundApp>();
  // Ends in a backslash because file names are appended to it directly.
  app_->soundsFolder = String((EnginePath(soundsDir_) + "\\").c_str());

  for (const EffectEntry& entry : kEffectTable) {
    WriteSound(std::string(entry.name) + ".ogg", ReadEffect(entry.name));
  }
  WriteSound("menu.s3m", MakeMenuModule());
  WriteSound("theme01.s3m", MakeThemeModule(1));
  WriteSound("theme02.s3m", MakeThemeModule(2));
}

void SoundTest::TearDown() {
  // The application goes first, with its sound manager, while the host is still installed.
  app_.reset();
  host::Install(nullptr);
  host_.reset();
}

// Replaces a manager from an earlier call, so a reference obtained before is dead afterwards. The
// application owns the new one, which lives until TearDown or the next call.
SoundManager& SoundTest::OpenManager() {
  delete app_->soundManager;
  SoundManager* manager = new SoundManager(app_.get());
  app_->soundManager = manager;
  EXPECT_TRUE(manager->Init());
  manager->EnableEffects(true);
  manager->EnableMusic(true);
  // Past the short first writes: from here on six full buffers are queued.
  host_->PlayAudioMs(kQueuedMs);
  return *manager;
}

std::string SoundTest::EnginePath(const std::filesystem::path& path) const {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string SoundTest::SoundPath(const std::string& name) const {
  return EnginePath(soundsDir_ / name);
}

void SoundTest::WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) const {
  // Replaces a file of the same name; an empty vector leaves a file of length 0.
  std::ofstream out(soundsDir_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

std::vector<uint8_t> SoundTest::ReadEffect(const std::string& name) {
  std::vector<uint8_t> bytes =
      ReadWhole(std::filesystem::path(BRASTLE_OGG_FOLDER) / (name + ".ogg"));
  EXPECT_FALSE(bytes.empty()) << "oggmake left no " << name;
  return bytes;
}

std::vector<uint8_t> SoundTest::ReadFixture(const std::string& name) const {
  std::vector<uint8_t> bytes =
      ReadWhole(std::filesystem::path(BRASTLE_OGG_FOLDER) / "fixtures" / name);
  EXPECT_FALSE(bytes.empty()) << "oggmake left no fixture " << name;
  return bytes;
}

// Each call moves the audio on by 140 ms more than was asked: Capture(100) plays 240 ms and
// returns the last 100.
std::vector<int16_t> SoundTest::Capture(uint32_t ms) {
  // The six queued buffers were mixed before the test's last change: play
  // them out first, so that the capture holds what is heard from now on.
  host_->PlayAudioMs(kQueuedMs);
  host_->ClearAudioCapture();
  host_->PlayAudioMs(ms);
  return host_->AudioCapture();
}

// Samples are widened before abs so that -32768 counts as 32768. No samples give 0, the same as
// silence.
int SoundTest::PeakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

std::vector<size_t> OggPages(const std::vector<uint8_t>& bytes) {
  std::vector<size_t> pages;
  // Only places with room for the fixed 27-byte page header count. Adding to i, not subtracting
  // from the size, keeps files under 27 bytes from wrapping.
  for (size_t i = 0; i + 27 <= bytes.size(); ++i) {
    if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') {
      pages.push_back(i);
    }
  }
  return pages;
}

void FixOggPageCrc(std::vector<uint8_t>& bytes, size_t start) {
  // Byte 26 holds the number of segments, and one length byte for each follows the header. One
  // segment of 30 bytes gives a page of 27 + 1 + 30 = 58 bytes.
  const size_t segments = bytes[start + 26];
  size_t length = 27 + segments;
  for (size_t i = 0; i < segments; ++i) length += bytes[start + 27 + i];
  // The checksum covers the whole page with its own four bytes taken as zero, so they are cleared
  // first.
  for (int i = 0; i < 4; ++i) bytes[start + 22 + i] = 0;
  uint32_t crc = 0;
  for (size_t i = 0; i < length; ++i) {
    // Ogg feeds the highest bit first, starts from 0 and does not invert the result, unlike the
    // CRC-32 used by zip.
    crc ^= static_cast<uint32_t>(bytes[start + i]) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) bytes[start + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}
