/*
 * Checks that options survive a save and a load, and that a damaged or missing file leaves the
 * defaults. Most tests load options into an app, change them, save, and read the file back through
 * a second app or as raw bytes. Two formats are covered: a tagged block of 192 bytes that a
 * derived class may extend with its own block, and a serialized stream that ends in a marker
 * string. LoadOptions has to run first, because an app has no options object before it. It returns
 * true even when the file is bad, and reports that in optionsLoadFailed.
 */
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/EngineOptions.h"
#include "engine/io/LittleEndian.h"
#include "engine/io/MemoryFile.h"
#include "engine/base/EngineAlloc.h"
#include "tests/app/OptionsFileFixture.h"
#include "tests/support/RowNames.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A derived block of 12 bytes: "DRVS", one value, "DRVE".
class BlockOptions : public EngineOptions {
 public:
  BlockOptions() {
    // Engine code reaches the derived block only through this pointer, so it is set before the
    // tags are stamped. It points into this same object.
    derivedBlock = &block;
    StampTags();
  }

  // The offsets in EncodeBlock and DecodeBlock and the size from BlockSize must agree: three
  // 32-bit little-endian values at 0, 4 and 8 make 12 bytes.
  struct Block : OptionsBlock {
    uint32_t start = 0, value = 0, end = 0;
    int BlockSize() const override { return 12; }
    void EncodeBlock(uint8_t* image) const override {
      StoreLe32(image, start);
      StoreLe32(image + 4, value);
      StoreLe32(image + 8, end);
    }
    // Takes only the value, so the tags of a file never replace the ones stamped in the object.
    void DecodeBlock(const uint8_t* image) override { value = LoadLe32(image + 4); }
    void StampBlockTags() override {
      start = TagValue("DRVS");
      end = TagValue("DRVE");
    }
    // This wipes the tags too, so StampBlockTags must run again before the block is written.
    void ClearBlock() override { start = value = end = 0; }
  } block;

  void SetDefaults() override {
    EngineOptions::SetDefaults();
    // Not 0, so that the tests can tell the derived defaults from a block that was merely cleared.
    block.value = 7;
  }
};

class SerializedOptions : public EngineOptions {
 public:
  bool UsesSerializedForm() override { return true; }
};

template <class Options>
class OptionsApp : public TestApp {
 public:
  bool CreateOptions() override {
    options = new Options();
    return true;
  }
  // Valid only after LoadOptions has called CreateOptions; before that there is no object to refer
  // to.
  Options& Get() { return *static_cast<Options*>(options); }
};

class OptionsTest : public OptionsFileTest {
 protected:
  // Each single field gets a value other than its default, and the two volumes differ, so a field
  // that is skipped or swapped shows up. The negative orientation checks that the sign survives.
  // HandBuiltEngineBlock repeats these values and must change with them.
  static void Customise(EngineOptions& o) {
    o.effectsOn = 0;
    o.effectsVolume = 13;
    o.musicOn = 0;
    o.musicVolume = 87;
    o.mute = 1;
    for (int i = 0; i < EngineOptions::kKeyCount; ++i) {
      o.keyCodes[i] = 1000 + i;
      o.keyFlags[i] = static_cast<uint8_t>(i & 1);
    }
    o.orientationChoice = -2;
  }
  static void ExpectCustomised(const EngineOptions& o) {
    EXPECT_EQ(o.effectsOn, 0);
    EXPECT_EQ(o.effectsVolume, 13);
    EXPECT_EQ(o.musicOn, 0);
    EXPECT_EQ(o.musicVolume, 87);
    EXPECT_EQ(o.mute, 1);
    for (int i = 0; i < EngineOptions::kKeyCount; ++i) {
      EXPECT_EQ(o.keyCodes[i], 1000 + i) << i;
      EXPECT_EQ(o.keyFlags[i], i & 1) << i;
    }
    EXPECT_EQ(o.orientationChoice, -2);
  }
  static void ExpectDefaults(const EngineOptions& o) {
    EXPECT_EQ(o.effectsOn, 1);
    EXPECT_EQ(o.effectsVolume, 50);
    EXPECT_EQ(o.musicOn, 1);
    EXPECT_EQ(o.musicVolume, 50);
    EXPECT_EQ(o.mute, 0);
    EXPECT_EQ(o.keyCodes[1], 37);
    EXPECT_EQ(o.keyCodes[5], 13);
    EXPECT_EQ(o.orientationChoice, 0);
    EXPECT_EQ(o.startTag, TagValue("APPS"));
    EXPECT_EQ(o.endTag, TagValue("APPE"));
  }
  // A valid file of the engine block and the 12-byte derived block.
  Bytes ValidFile() {
    // No file exists at first, so this load yields the defaults. The checks here are EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    OptionsApp<BlockOptions> app;
    EXPECT_TRUE(app.LoadOptions());
    Customise(*app.options);
    app.Get().block.value = 99;
    EXPECT_TRUE(app.SaveOptions());
    return ReadFile();
  }
};

TEST_F(OptionsTest, TagValueTakesTheFirstCharacterAsTheLowByte) {
  // 'A' is 0x41, 'P' 0x50 and 'S' 0x53, so stored little-endian the value reads "APPS" in the
  // file. Characters missing from a short text count as zero bytes, and a null text gives 0.
  EXPECT_EQ(TagValue("APPS"), 0x53505041u);
  EXPECT_EQ(TagValue(nullptr), 0u);
  EXPECT_EQ(TagValue("AP"), 0x5041u);
}

TEST_F(OptionsTest, DefaultsAndKeys) {
  EngineOptions o;
  // Zero before SetDefaults, which shows that the 37 checked afterwards comes from that call.
  EXPECT_EQ(o.keyCodes[1], 0);
  o.SetDefaults();
  ExpectDefaults(o);
  EXPECT_EQ(o.keyCodes[0], 0);
  EXPECT_EQ(o.keyCodes[2], 39);
  EXPECT_EQ(o.keyCodes[3], 38);
  EXPECT_EQ(o.keyCodes[4], 40);
  EXPECT_EQ(o.keyCodes[6], 0);
}

TEST_F(OptionsTest, SaveThenLoadRestoresEverything) {
  {
    OptionsApp<BlockOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    EXPECT_EQ(app.optionsLoadFailed, 1);  // no file yet
    Customise(*app.options);
    app.Get().block.value = 0xDEADBEEF;
    ASSERT_TRUE(app.SaveOptions());
  }
  // A fresh app, so the values can only come from the file.
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  ExpectCustomised(*app.options);
  EXPECT_EQ(app.Get().block.value, 0xDEADBEEFu);
}

TEST_F(OptionsTest, FileLayoutHasTheTagsInPlace) {
  Bytes file = ValidFile();
  // 192 bytes of engine block and 12 of derived block. The engine block holds a tag at 0, switches
  // at 4, 12 and 20, volumes at 8 and 16, 32 key codes from 24, 32 flag bytes from 152, the
  // orientation at 184 and the end tag at 188.
  ASSERT_EQ(file.size(), 204u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "APPS");
  EXPECT_EQ(std::string(file.begin() + 188, file.begin() + 192), "APPE");
  EXPECT_EQ(std::string(file.begin() + 192, file.begin() + 196), "DRVS");
  EXPECT_EQ(std::string(file.begin() + 200, file.begin() + 204), "DRVE");
  EXPECT_EQ(file[4], 0);                  // effects on
  EXPECT_EQ(LoadLe32(&file[8]), 13u);     // effects volume
  EXPECT_EQ(LoadLe32(&file[16]), 87u);    // music volume
  EXPECT_EQ(file[20], 1);                 // mute
  EXPECT_EQ(LoadLe32(&file[24 + 4 * 3]), 1003u);
  EXPECT_EQ(file[152 + 3], 1);
  // The 32-bit two's complement form of -2.
  EXPECT_EQ(LoadLe32(&file[184]), 0xFFFFFFFEu);
  EXPECT_EQ(LoadLe32(&file[196]), 99u);
  EXPECT_FALSE(fs::exists(OptionsFile().string() + ".tmp"));
}

TEST_F(OptionsTest, PaddingBytesAreIgnored) {
  Bytes file = ValidFile();
  // Each switch takes one byte of a four-byte slot. These are the other three bytes of the slots
  // at 4, 12 and 20, which a load must not look at.
  for (int offset : {5, 6, 7, 13, 14, 15, 21, 22, 23}) file[offset] = 0xAA;
  WriteFile(file);
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  ExpectCustomised(*app.options);
}

struct BadFileCase {
  const char* name;
  void (*damage)(Bytes& file);
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadOptionsFiles : public OptionsTest, public ::testing::WithParamInterface<BadFileCase> {};

// Damage anywhere rejects the whole file: a wrong derived tag also discards the engine block
// before it, although that block is valid. The lengths sit on the borders: 191 is one short of the
// engine block, 192 lacks the derived block and 203 is one short of both.
TEST_P(BadOptionsFiles, LeaveTheDefaults) {
  Bytes file = ValidFile();
  GetParam().damage(file);
  WriteFile(file);
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 1);
  ExpectDefaults(*app.options);
  EXPECT_EQ(app.Get().block.value, 7u);
  EXPECT_EQ(app.Get().block.start, TagValue("DRVS"));
  EXPECT_EQ(app.Get().block.end, TagValue("DRVE"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadOptionsFiles,
    ::testing::Values(BadFileCase{"Empty", [](Bytes& f) { f.clear(); }},
                      BadFileCase{"Short191", [](Bytes& f) { f.resize(191); }},
                      BadFileCase{"EngineBlockOnly", [](Bytes& f) { f.resize(192); }},
                      BadFileCase{"DerivedBlockShort", [](Bytes& f) { f.resize(203); }},
                      BadFileCase{"StartTag", [](Bytes& f) { f[0] = 'X'; }},
                      BadFileCase{"EndTag", [](Bytes& f) { f[191] = 'X'; }},
                      BadFileCase{"DerivedStartTag", [](Bytes& f) { f[192] = 'X'; }},
                      BadFileCase{"DerivedEndTag", [](Bytes& f) { f[203] = 'X'; }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(OptionsTest, MissingFileLeavesDefaults) {
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 1);
  ExpectDefaults(*app.options);
}

TEST_F(OptionsTest, EngineOnlyOptionsReadTheEngineBlockOfALongerFile) {
  // The file has 204 bytes, but without a derived block only the first 192 matter and the rest is
  // no error.
  WriteFile(ValidFile());
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  ExpectCustomised(*app.options);
}

TEST_F(OptionsTest, WriteBlocksFailsWhenTheBufferIsFull) {
  BlockOptions o;
  o.SetDefaults();
  MemoryFile small;
  // 200 bytes hold the engine block but not the 12 that follow, since 204 are needed. The 100
  // below are too few for even the first block.
  ASSERT_TRUE(small.Allocate(200));
  EXPECT_FALSE(o.WriteBlocks(small));
  MemoryFile tiny;
  ASSERT_TRUE(tiny.Allocate(100));
  EXPECT_FALSE(o.WriteBlocks(tiny));
}

// The file is written under a temporary name and renamed over the old one, so
// a save that fails on the way leaves the previous options whole.
TEST_F(OptionsTest, FailedSaveKeepsThePreviousFile) {
  const Bytes previous = ValidFile();
  for (host::FileOp op : {host::FileOp::Write, host::FileOp::Flush, host::FileOp::Rename}) {
    OptionsApp<BlockOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    app.options->effectsVolume = 77;
    // One injected failure is used up by one save, so it is armed again for the second. Both ways
    // in are tried: the options object directly, and the application, which must not hide the
    // failure.
    host_->FailNext(op, 1);
    EXPECT_FALSE(app.options->Save(&app)) << static_cast<int>(op);
    host_->FailNext(op, 1);
    EXPECT_FALSE(app.SaveOptions()) << "the application passes the failure on";
    EXPECT_EQ(ReadFile(), previous) << static_cast<int>(op);
    EXPECT_FALSE(fs::exists(OptionsFile().string() + ".tmp")) << static_cast<int>(op);
  }
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  app.options->effectsVolume = 77;
  // With no failure injected the same change goes through, so the failed attempts left nothing
  // behind that blocks a later save.
  ASSERT_TRUE(app.options->Save(&app));
  Bytes replaced = ReadFile();
  ASSERT_EQ(replaced.size(), previous.size());
  EXPECT_EQ(LoadLe32(&replaced[8]), 77u);
}

// A power loss must find either the old file or the whole new one: the bytes
// reach the storage before the rename, and the rename before the save ends.
TEST_F(OptionsTest, SaveFlushesTheFileBeforeTheRenameAndTheFolderAfter) {
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  const std::string folder = EnginePath(dir_ / "save");
  ASSERT_EQ(std::string(app.GetSaveFolder().CStr()), folder + "\\");
  // Recording starts after the load, so the list holds the calls of the save alone.
  host_->RecordFileCalls(true);
  ASSERT_TRUE(app.SaveOptions());
  std::vector<std::pair<host::FileOp, std::string>> calls;
  for (const auto& call : host_->FileCalls()) calls.emplace_back(call.op, call.path);
  const std::string temporary = folder + "\\global.opt.tmp";
  // The order is the point of the test. The file is closed before it is renamed, and the folder is
  // flushed last, under its path without the trailing backslash.
  EXPECT_EQ(calls, (std::vector<std::pair<host::FileOp, std::string>>{
                       {host::FileOp::Open, temporary},
                       {host::FileOp::Write, temporary},
                       {host::FileOp::Flush, temporary},
                       {host::FileOp::Close, temporary},
                       {host::FileOp::Rename, temporary},
                       {host::FileOp::FlushFolder, folder}}));
}

TEST_F(OptionsTest, AFolderThatCannotBeFlushedStillHoldsTheSave) {
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  app.options->effectsVolume = 61;
  host_->FailNext(host::FileOp::FlushFolder, 1);
  // By then the rename has put the new file in place, so the save counts as done. The call count
  // proves that the flush was tried and the injected failure was met.
  EXPECT_TRUE(app.SaveOptions());
  EXPECT_EQ(host_->FileCallCount(host::FileOp::FlushFolder), 1);
  Bytes saved = ReadFile();
  ASSERT_GE(saved.size(), 12u);
  EXPECT_EQ(LoadLe32(&saved[8]), 61u);
}

TEST_F(OptionsTest, SaveWithoutOptionsFails) {
  TestApp app;
  EXPECT_FALSE(app.SaveOptions());
}

TEST_F(OptionsTest, SerializedFormRoundTrip) {
  {
    OptionsApp<SerializedOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    Customise(*app.options);
    // The file is expected to hold version 1 all the same: the save writes its own number, not the
    // one in this field.
    app.options->version = 5;
    ASSERT_TRUE(app.SaveOptions());
  }
  Bytes file = ReadFile();
  // version, three switches, three ints, 32 pairs, then the marker string
  ASSERT_EQ(file.size(), 4u + 3u + 12u + 32u * 5u + 4u + 12u);
  EXPECT_EQ(LoadLe32(&file[0]), 1u);
  EXPECT_EQ(std::string(file.end() - 12, file.end()), "BasicDataEnd");

  OptionsApp<SerializedOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  ExpectCustomised(*app.options);
}

TEST_F(OptionsTest, SerializedFormRefusesABadMarkerOrShortFile) {
  {
    OptionsApp<SerializedOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    ASSERT_TRUE(app.SaveOptions());
  }
  Bytes good = ReadFile();
  // The damages are a wrong last character of the marker, a marker one byte short, and a file that
  // ends at byte 40, long before the marker in the last 16 of 195 bytes.
  for (int damage = 0; damage < 3; ++damage) {
    Bytes file = good;
    if (damage == 0) file.back() = 'x';
    if (damage == 1) file.resize(file.size() - 1);
    if (damage == 2) file.resize(40);
    WriteFile(file);
    OptionsApp<SerializedOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    EXPECT_EQ(app.optionsLoadFailed, 1) << damage;
  }
}

// The engine block built by hand from its fixed layout: what Save writes must
// match it byte for byte, and a file built this way must load.
Bytes HandBuiltEngineBlock() {
  // The bytes start as zero and the padding is never set, so the byte-for-byte comparison also
  // demands that a save writes zeros there.
  Bytes b(192, 0);
  auto put32 = [&b](size_t at, uint32_t v) { StoreLe32(&b[at], v); };
  // Four bytes only, so the terminating zero of the literal does not spill into the next field.
  std::memcpy(&b[0], "APPS", 4);
  b[4] = 0;         // effects on
  put32(8, 13);     // effects volume
  b[12] = 0;        // music on
  put32(16, 87);    // music volume
  b[20] = 1;        // mute
  for (uint32_t i = 0; i < 32; ++i) {
    put32(24 + 4 * i, 1000 + i);
    b[152 + i] = static_cast<uint8_t>(i & 1);
  }
  put32(184, static_cast<uint32_t>(-2));
  std::memcpy(&b[188], "APPE", 4);
  return b;
}

TEST_F(OptionsTest, WrittenEngineBlockMatchesTheFixedLayout) {
  Bytes file = ValidFile();
  ASSERT_GE(file.size(), 192u);
  Bytes expected = HandBuiltEngineBlock();
  for (size_t i = 0; i < 192; ++i) EXPECT_EQ(file[i], expected[i]) << "offset " << i;
  EXPECT_EQ(std::string(file.begin() + 192, file.begin() + 196), "DRVS");
}

TEST_F(OptionsTest, HandBuiltFileLoadsEveryField) {
  Bytes file = HandBuiltEngineBlock();
  // For an app without a derived block these 192 bytes are a complete file. Since no Save made it,
  // an error shared by writer and reader cannot hide here.
  WriteFile(file);
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  EXPECT_EQ(app.optionsLoadFailed, 0);
  ExpectCustomised(*app.options);
}

TEST_F(OptionsTest, RoundTripOfExtremeValues) {
  {
    OptionsApp<BlockOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    EngineOptions& o = *app.options;
    o.effectsOn = 1;
    o.effectsVolume = 0;
    o.musicOn = 1;
    o.musicVolume = 100;
    o.mute = 0;
    for (int i = 0; i < EngineOptions::kKeyCount; ++i) {
      // Codes alternate between the two ends of the 32-bit range: entry 0 is INT32_MAX and entry 1
      // is INT32_MIN + 1. The flags run from 255 down to 224, so a flag must keep its whole byte
      // and not shrink to 0 or 1.
      o.keyCodes[i] = i % 2 ? INT32_MIN + i : INT32_MAX - i;
      o.keyFlags[i] = static_cast<uint8_t>(255 - i);
    }
    o.orientationChoice = 2;
    ASSERT_TRUE(o.Save(&app));
  }
  OptionsApp<BlockOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_EQ(app.optionsLoadFailed, 0);
  const EngineOptions& o = *app.options;
  EXPECT_EQ(o.effectsOn, 1);
  EXPECT_EQ(o.effectsVolume, 0);
  EXPECT_EQ(o.musicOn, 1);
  EXPECT_EQ(o.musicVolume, 100);
  EXPECT_EQ(o.mute, 0);
  for (int i = 0; i < EngineOptions::kKeyCount; ++i) {
    EXPECT_EQ(o.keyCodes[i], i % 2 ? INT32_MIN + i : INT32_MAX - i) << i;
    EXPECT_EQ(o.keyFlags[i], 255 - i) << i;
  }
  EXPECT_EQ(o.orientationChoice, 2);
}

struct VolumeCase {
  int32_t stored;
  int32_t loaded;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.stored << " -> " << c.loaded; }

class StoredVolumes : public OptionsTest, public ::testing::WithParamInterface<VolumeCase> {};

// A volume outside 0..100 does not make the file bad: the load succeeds and moves the value to the
// nearer end, so -1 becomes 0 and 101 becomes 100.
TEST_P(StoredVolumes, AreClampedToTheMixerRange) {
  Bytes file = HandBuiltEngineBlock();
  StoreLe32(&file[8], static_cast<uint32_t>(GetParam().stored));
  StoreLe32(&file[16], static_cast<uint32_t>(GetParam().stored));
  WriteFile(file);
  TestApp app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_EQ(app.optionsLoadFailed, 0);
  EXPECT_EQ(app.options->effectsVolume, GetParam().loaded);
  EXPECT_EQ(app.options->musicVolume, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Volumes, StoredVolumes,
                         ::testing::Values(VolumeCase{-1, 0}, VolumeCase{INT32_MIN, 0},
                                           VolumeCase{0, 0}, VolumeCase{100, 100},
                                           VolumeCase{101, 100}, VolumeCase{INT32_MAX, 100},
                                           VolumeCase{42, 42}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so a minus
                           // sign cannot appear in them as it is.
                           return "Stored" + NumberAsName(info.param.stored);
                         });

TEST_F(OptionsTest, SerializedVolumesAreClampedToo) {
  {
    OptionsApp<SerializedOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    // Set straight into the fields, past any range check of a setter. What counts is the result of
    // the round trip, 0 and 100.
    app.options->effectsVolume = -5;
    app.options->musicVolume = 1000;
    ASSERT_TRUE(app.options->Save(&app));
  }
  OptionsApp<SerializedOptions> app;
  ASSERT_TRUE(app.LoadOptions());
  ASSERT_EQ(app.optionsLoadFailed, 0);
  EXPECT_EQ(app.options->effectsVolume, 0);
  EXPECT_EQ(app.options->musicVolume, 100);
}

// Key entries outside the defaults' reach (0 and 6..31) and the derived block
// must not keep values from before a load that failed.
TEST_F(OptionsTest, FailedLoadClearsTheWholeRecordBeforeTheDefaults) {
  for (bool fileThere : {false, true}) {
    if (fileThere) {
      Bytes file = ValidFile();
      // Breaks the very last byte. The engine block in front is valid and customised, so a loader
      // that applied it before checking the rest would fail the default checks below.
      file[203] = 'X';
      WriteFile(file);
    }
    OptionsApp<BlockOptions> app;
    ASSERT_TRUE(app.LoadOptions());
    // The first load supplied the object; now entries that the defaults leave at zero are filled,
    // so that only a real clearing can remove them.
    app.options->keyCodes[0] = 55;
    app.options->keyCodes[20] = 66;
    app.options->keyFlags[31] = 1;
    app.options->keyFlags[2] = 1;
    app.Get().block.value = 1234;
    ASSERT_TRUE(app.LoadOptions());
    EXPECT_EQ(app.optionsLoadFailed, 1);
    ExpectDefaults(*app.options);
    EXPECT_EQ(app.options->keyCodes[0], 0) << fileThere;
    EXPECT_EQ(app.options->keyCodes[20], 0) << fileThere;
    EXPECT_EQ(app.options->keyFlags[31], 0) << fileThere;
    EXPECT_EQ(app.options->keyFlags[2], 0) << fileThere;
    EXPECT_EQ(app.Get().block.value, 7u) << fileThere;  // the derived defaults
    EXPECT_EQ(app.Get().block.start, TagValue("DRVS"));
    EXPECT_EQ(app.Get().block.end, TagValue("DRVE"));
  }
}

TEST_F(OptionsTest, ReadBlocksFailureLeavesTheFieldsAsTheyWere) {
  Bytes file = ValidFile();
  // The first character of the derived end tag, so the fault comes after an engine block that
  // could be read.
  file[200] = 'X';
  BlockOptions o;
  o.SetDefaults();
  // Neither the default 0 nor the file's 1009, so both a reset and a partial read would show.
  // Unlike LoadOptions, ReadBlocks does not fall back to defaults when it fails.
  o.keyCodes[9] = 99;
  MemoryFile in;
  // The file object is given an engine allocation and not the vector's storage, which the vector
  // frees itself.
  void* block = EngineAlloc(file.size());
  ASSERT_NE(block, nullptr);
  std::memcpy(block, file.data(), file.size());
  ASSERT_TRUE(in.AdoptBuffer(block, static_cast<int32_t>(file.size())));
  EXPECT_FALSE(o.ReadBlocks(in));
  EXPECT_EQ(o.effectsVolume, 50);
  EXPECT_EQ(o.keyCodes[9], 99);
  EXPECT_EQ(o.block.value, 7u);
  EXPECT_EQ(o.startTag, TagValue("APPS"));
}

}  // namespace
