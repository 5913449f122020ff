// pakinspect's level command on level and resume files built by the test,
// with the stand-in object classes installed: what it prints, where it finds
// the file (archive member, folder, plain file) and how it refuses bad ones.
#include "tools/pakinspect/LevelCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/MemoryFile.h"
#include "tests/io/HostFixture.h"
#include "tests/support/LevelBytes.h"
#include "tests/support/StandInObjects.h"
#include "tools/pakgen/ZipWriter.h"

namespace {

using levelbytes::Append;
using levelbytes::Level;

// The status stays -1 until a command has returned, so it cannot be taken for the 0 or 1 that the
// tests expect.
struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command with both output streams redirected and returns what it printed with its exit
// status. gtest allows one capture of each stream at a time, so calls must not be nested.
Output Capture(const std::function<int()>& command) {
  Output output;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  output.status = command();
  output.out = testing::internal::GetCapturedStdout();
  output.err = testing::internal::GetCapturedStderr();
  return output;
}

// A 150 x 60 level (3 x 2 tiles) with a tank, a bonus and a tree.
Level SmallLevel() {
  Level level;
  // The quotes check escaping: the command prints each of them as \x22, so the title's closing
  // quote stays unambiguous.
  level.title = "Twin \"hills\"";
  level.goalFlags = 0x0102;
  level.goalCount = 4;
  level.width = 150;
  level.height = 60;
  level.shift[0] = -8;
  // Each row gives type, x, y, level byte and then extras as value and byte count. The bonus's {3,
  // 1} is thus printed as 1 byte of extras and the tree's {0x20000, 4} as 4 bytes. The tree's x of
  // -10 checks that positions are read as signed.
  level.movable = {{standin::kTank1, 25, 0, 1}, {standin::kBonus, 75, 25, 0, {{3, 1}}}};
  level.statics = {{standin::kTree, -10, 50, 2, {{0x20000, 4}}}};
  return level;
}

// The level above as a resume file: counters, then each object's state.
std::vector<uint8_t> SmallResume() {
  // The resume part simply follows the level's own bytes, with nothing between them. The counters
  // take 19 bytes, in the order in which the command prints them.
  std::vector<uint8_t> bytes = SmallLevel().Bytes();
  Append(bytes, 12, 4);  // level
  Append(bytes, 20, 2);
  Append(bytes, 3, 2);
  Append(bytes, 900, 2);
  Append(bytes, 1, 1);
  Append(bytes, 2, 4);  // start cell
  Append(bytes, 1, 4);
  // Appends one object's state: flags, two velocity values and a run of zero bytes. The cast keeps
  // the bit pattern of -0x8000, which the command must print as -32768.
  auto state = [&bytes](uint32_t flags, int extras) {
    Append(bytes, flags, 4);
    Append(bytes, 0x10000, 4);
    Append(bytes, static_cast<uint32_t>(-0x8000), 4);
    for (int i = 0; i < extras; ++i) Append(bytes, 0, 1);
  };
  // A state carries no type or index, so the states must follow the order of the definitions,
  // movable objects first. The extras also differ in size by class, so a swap would shift
  // everything behind it.
  state(0x471, 36);  // the tank
  state(0x4, 24);    // the bonus
  state(0x8032, 0);  // the tree
  return bytes;
}

class LevelCommandTest : public HostFixture {
 protected:
  // Puts the bytes into a memory file and prints it under the name test.pzm, which the refusal
  // messages repeat.
  Output Print(const std::vector<uint8_t>& bytes) {
    MemoryFile file;
    EXPECT_TRUE(file.Allocate(static_cast<int32_t>(bytes.size())));
    // An empty vector may have a null data pointer, so the empty file is left without a write.
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position behind the last byte, and the command reads from the current
    // position.
    file.Seek(0, kSeekBegin);
    return Capture([&] { return PrintLevel(file, "test.pzm", stdout); });
  }

  standin::ScopedStandIns classes_;
};

TEST_F(LevelCommandTest, PrintsHeaderTitleMapAndObjects) {
  const Output got = Print(SmallLevel().Bytes());
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.err, "");
  // The whole text is compared, so a change in spacing or line order shows up too. The last line
  // says "a level file" because nothing follows the final definition.
  EXPECT_EQ(got.out,
            "header: magic 50 5A 4C, header size 29, version 1, 2 movable, 1 static, goal flags "
            "0x0102, goal count 4, map 150 x 60 px, tile shift -8 0 0\n"
            "title: \"Twin \\x22hills\\x22\"\n"
            "map: 3 x 2 tiles (tile numbers, - for none)\n"
            "    100   101   102\n"
            "    103   104   105\n"
            "objects:\n"
            "  movable 0: type 3 Tank1 at (25, 0), level byte 1, extras 0 bytes\n"
            "  movable 1: type 24 Bonus at (75, 25), level byte 0, extras 1 bytes\n"
            "  static 0: type 10 Tree at (-10, 50), level byte 2, extras 4 bytes\n"
            "a level file\n");
}

TEST_F(LevelCommandTest, PrintsAResumeFilesCountersAndStates) {
  const Output got = Print(SmallResume());
  ASSERT_EQ(got.status, 0) << got.err;
  // If the word is not there, find returns npos and substr throws, which gtest reports as a
  // failure. The comparison runs to the end of the output, so nothing may follow the states.
  const std::string tail = got.out.substr(got.out.find("resume:"));
  EXPECT_EQ(tail,
            "resume: level 12, 20 enemies, 3 destroyed, level score 900, special bonus 1, start "
            "cell (2, 1)\n"
            "states:\n"
            "  movable 0: Tank1 flags 0x00000471, velocity (65536, -32768), extras 36 bytes\n"
            "  movable 1: Bonus flags 0x00000004, velocity (65536, -32768), extras 24 bytes\n"
            "  static 0: Tree flags 0x00008032, velocity (65536, -32768), extras 0 bytes\n");
}

// One row of the table. The bytes come from a function, so they are built when the test runs and
// not while the tests are being registered.
struct BadFile {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  const char* reason;
};

// gtest finds this overload by the argument's type and shows the row's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const BadFile& row, std::ostream* out) { *out << row.name; }

class BadLevelFileTest : public LevelCommandTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadLevelFileTest, ExitsWithTheReason) {
  const Output got = Print(GetParam().bytes());
  EXPECT_EQ(got.status, 1);
  // The reason is searched for together with the program and file name before it, so text after
  // it, such as the line end, does not matter.
  EXPECT_NE(got.err.find(std::string("pakinspect: test.pzm: ") + GetParam().reason), std::string::npos)
      << got.err;
}

// The last argument names each test after its row. gtest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFileTest,
    testing::Values(
        BadFile{"Empty", [] { return std::vector<uint8_t>(); }, "the header is cut short (at byte 0)"},
        BadFile{"HeaderSize30",
                [] {
                  Level l = SmallLevel();
                  l.headerSize = 30;
                  return l.Bytes();
                },
                "the header size is not 29"},
        BadFile{"MapDisagrees",
                [] {
                  Level l = SmallLevel();
                  // The width of 150 still calls for three columns, so a map block of two
                  // contradicts the header.
                  l.columns = 2;
                  return l.Bytes();
                },
                "the map block's size disagrees with the map size"},
        BadFile{"UnknownType",
                [] {
                  Level l = SmallLevel();
                  l.statics[0].type = 40;
                  return l.Bytes();
                },
                "a definition has an unknown type id (static 0, type 40)"},
        BadFile{"DefinitionCutShort",
                [] {
                  std::vector<uint8_t> b = SmallLevel().Bytes();
                  // The last byte belongs to the tree's four bytes of extras, so the damage is
                  // reported for static 0.
                  b.pop_back();
                  return b;
                },
                "a definition is cut short (static 0, type 10)"},
        BadFile{"StateCutShort",
                [] {
                  std::vector<uint8_t> b = SmallResume();
                  // The tree's state has no extras, so the lost byte is part of its second
                  // velocity value.
                  b.pop_back();
                  return b;
                },
                "an object's runtime state is cut short (static 0)"},
        BadFile{"TrailingBytes",
                [] {
                  std::vector<uint8_t> b = SmallLevel().Bytes();
                  // Five bytes are too many for a level file, which ends at its definitions, and
                  // too few for the 19 bytes of counters in a resume file.
                  b.resize(b.size() + 5);
                  return b;
                },
                "5 bytes after the definitions: neither a level nor a resume file"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(LevelCommandTest, FindsTheFileInAnArchiveAFolderOrAsItself) {
  const std::vector<uint8_t> level = SmallLevel().Bytes();
  ZipWriter zip;
  // Stored with a backslash, yet the table below finds it with either kind of slash.
  zip.AddDeflated("Levels\\level001.pzm", level);
  WriteHostFile("levels.pak", zip.Finish());
  std::filesystem::create_directories(folder_ / "game" / "Levels");
  WriteHostFile("game/Levels/level002.pzm", level);
  WriteHostFile("plain.pzm", level);
  // A null path means that the source is the level file itself; otherwise the path is looked up
  // inside the archive or folder that the source names.
  struct Case {
    const char* what;
    std::string source;
    const char* path;
    int status;
  } cases[] = {
      {"archive member", HostPath("levels.pak"), "Levels/level001.pzm", 0},
      {"archive member with backslashes", HostPath("levels.pak"), "Levels\\level001.pzm", 0},
      {"file below a folder", HostPath("game"), "Levels/level002.pzm", 0},
      {"plain file", HostPath("plain.pzm"), nullptr, 0},
      {"missing member", HostPath("levels.pak"), "Levels/level009.pzm", 1},
      {"missing plain file", HostPath("none.pzm"), nullptr, 1},
  };
  for (const Case& c : cases) {
    const Output got = Capture([&] { return InspectLevelCommand(c.source.c_str(), c.path); });
    EXPECT_EQ(got.status, c.status) << c.what << ": " << got.err;
    if (c.status == 0) {
      EXPECT_NE(got.out.find("title: \"Twin \\x22hills\\x22\""), std::string::npos) << c.what;
    } else {
      // A failed lookup must say something on the error stream and not only return 1.
      EXPECT_NE(got.err, "") << c.what;
    }
  }
}

}  // namespace
