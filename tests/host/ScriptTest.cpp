/*
 * Covers the script language that plays input into the headless host, from parsing to a full run.
 * ParseScript turns text lines into steps, and a ScriptDriver installed through SetDriver carries
 * them out as virtual time passes. FakeProgram supplies the event loop on the other side: it
 * counts frames, notes the input it receives with its time, and returns the exit code from the
 * final Quit event. The run tests compare those notes, the exit code or a written PNG with what
 * the script asked for.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/headless/Script.h"
#include "host/keys.h"
#include "TempFolder.h"

namespace {

using host::Event;
using host::EventType;
using host::HeadlessHost;
using host::ScriptStep;

std::vector<ScriptStep> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  // A parse error is reported with its message but does not end the test, so the caller may get an
  // incomplete list.
  EXPECT_TRUE(host::ParseScript(text, steps, error)) << error;
  return steps;
}

TEST(ScriptParseTest, RejectsBadLinesNamingTheLine) {
  const char* bad[] = {"frames", "frames -1", "frames x", "ms 1 2", "key sideways left",
                       "key down nosuchkey", "press", "char", "char ab", "tap 1",
                       "drag 1 2 3", "drag 1 2 3 4 0", "png", "expect-exit soon",
                       "quit now", "jump"};
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::ParseScript(std::string("frames 1\n") + line + "\n", steps, error))
        << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(ScriptParseTest, KeyNamesAndCodes) {
  struct Case {
    const char* name;
    uint32_t key;
  } cases[] = {{"left", host::kVkLeft},       {"right", host::kVkRight},
               {"up", host::kVkUp},           {"down", host::kVkDown},
               {"action", host::kVkReturn},   {"softleft", host::kVkF1},
               {"softright", host::kVkF2},    {"back", host::kVkEscape},
               {"talk", host::kVkF3},         {"end", host::kVkF4},
               {"volup", host::kVkF6},        {"voldown", host::kVkF7},
               {"home", host::kVkLeftWin},    {"7", '7'},
               {"q", 'Q'},                    {"Q", 'Q'},
               {"*", host::kVkStar},          {"#", host::kVkPound},
               {"0x2A", 0x2A}};
  // Letters give the upper-case code in either case, so "q" and "Q" are the same key.
  for (const Case& c : cases) {
    uint32_t key = 0;
    EXPECT_TRUE(host::ScriptKeyCode(c.name, key)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
  uint32_t key = 0;
  // A raw code needs at least one hex digit and must fit in one byte, so 0x100 is refused.
  EXPECT_FALSE(host::ScriptKeyCode("0x", key));
  EXPECT_FALSE(host::ScriptKeyCode("0x100", key));
}

TEST(ScriptParseTest, KeysTypeTheirCharacterLikeTheDevice) {
  std::vector<ScriptStep> steps = Parse("# comment\n\nkey down back\nkey down a\nkey down 0x41\n"
                                        "key up left\nchar 0x08\nchar '\n");
  // Comment and empty lines produce no step, which leaves six from the eight lines.
  ASSERT_EQ(steps.size(), 6u);
  // Pressing a named or letter key yields a KeyDown followed by the Char it types, as here Escape
  // and 0x1B.
  ASSERT_EQ(steps[0].events.size(), 2u);
  EXPECT_EQ(steps[0].events[0].key, host::kVkEscape);
  EXPECT_EQ(steps[0].events[1].type, EventType::Char);
  EXPECT_EQ(steps[0].events[1].character, 0x1Bu);
  EXPECT_EQ(steps[1].events[1].character, static_cast<uint32_t>('a'));
  EXPECT_EQ(steps[2].events.size(), 1u);  // a raw code types nothing
  EXPECT_EQ(steps[3].events[0].type, EventType::KeyUp);
  EXPECT_EQ(steps[4].events[0].character, 8u);
  EXPECT_EQ(steps[5].events[0].character, static_cast<uint32_t>('\''));
}

// A small stand-in for the program: a 1 ms frame timer, frames paced to 30 ms,
// Escape ends it with code 5, Destroy with 0.
struct FakeProgram {
  explicit FakeProgram(HeadlessHost& h) : host(h) {}
  HeadlessHost& host;
  std::vector<std::pair<uint32_t, Event>> input;  // virtual time, event
  int frames = 0;

  int Run(bool obeyDestroy = true) {
    host.SetTimer(1, 1);
    uint32_t lastFrame = 0;
    Event e;
    while (host.GetEvent(e)) {
      switch (e.type) {
        case EventType::Timer:
          // The timer fires each virtual millisecond, but a frame is counted once 30 ms have
          // passed since the last one, giving frames at 30, 60, 90 and so on.
          if (host.GetTickCount() - lastFrame >= 30) {
            lastFrame = host.GetTickCount();
            ++frames;
          }
          break;
        case EventType::Destroy:
          // Passing false for obeyDestroy plays a program that ignores the request to close.
          if (obeyDestroy) host.PostQuit(0);
          break;
        case EventType::Char:
          // The Escape character is still noted as input, because the quit takes effect at a later
          // GetEvent.
          if (e.character == 0x1B) host.PostQuit(5);
          input.emplace_back(host.GetTickCount(), e);
          break;
        default:
          // Keys, stylus events and whatever else has no case above are noted with their time;
          // Timer and Destroy are not.
          input.emplace_back(host.GetTickCount(), e);
      }
      host.Sleep(0);
    }
    return e.exitCode;
  }
};

int RunScript(HeadlessHost& h, const std::string& text, FakeProgram& program,
              bool obeyDestroy = true) {
  // The host keeps the callback after this function returns, so the lambda shares ownership of the
  // driver. Copies of the lambda also share one position in the script.
  auto driver = std::make_shared<host::ScriptDriver>(Parse(text));
  h.SetDriver([driver](HeadlessHost& host) { return driver->Step(host); });
  return program.Run(obeyDestroy);
}

TEST(ScriptDriverTest, FramesPassAtThirtyMillisecondsEach) {
  HeadlessHost h;
  FakeProgram program(h);
  EXPECT_EQ(RunScript(h, "frames 10\nkey down left\nframes 5\nquit\n", program), 0);
  ASSERT_FALSE(program.input.empty());
  // Ten frames of 30 ms put the key at 300, and the five that follow bring the count to 15.
  EXPECT_EQ(program.input[0].first, 300u);
  EXPECT_EQ(program.input[0].second.key, host::kVkLeft);
  EXPECT_EQ(program.frames, 15);
}

TEST(ScriptDriverTest, TapAndDragSendStylusEventsAcrossFrames) {
  HeadlessHost h;
  FakeProgram program(h);
  // The script has no quit line: when its steps run out, the program is asked to end through a
  // Destroy event.
  RunScript(h, "tap 10 20\ndrag 0 0 -40 80 4\n", program);
  std::vector<EventType> types;
  for (auto& [t, e] : program.input) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<EventType>{EventType::StylusDown, EventType::StylusUp,
                                           EventType::StylusDown, EventType::StylusMove,
                                           EventType::StylusMove, EventType::StylusMove,
                                           EventType::StylusMove, EventType::StylusUp}));
  // The stylus goes up one frame after it went down, so a program that looks at input once per
  // frame can see the press.
  EXPECT_EQ(program.input[1].first - program.input[0].first, 30u);
  const Event& last = program.input.back().second;
  EXPECT_EQ(static_cast<int16_t>(last.xWord), -40);
  EXPECT_EQ(static_cast<int16_t>(last.yWord), 80);
}

TEST(ScriptDriverTest, ExpectExitPassesTheProgramsCode) {
  HeadlessHost h;
  FakeProgram program(h);
  // Key "back" types 0x1B, on which the program quits with 5 within the 1000 ms allowed; that code
  // is passed on unchanged.
  EXPECT_EQ(RunScript(h, "frames 2\nkey down back\nexpect-exit 1000\n", program), 5);
}

TEST(ScriptDriverTest, ProgramThatDoesNotEndIsStopped) {
  HeadlessHost h;
  FakeProgram program(h);
  // Nothing makes this program end, so after 300 virtual milliseconds the run is stopped with the
  // failure code. It would have answered a Destroy with 0, so the different code shows the missed
  // exit.
  EXPECT_EQ(RunScript(h, "expect-exit 300\n", program), host::kExpectExitFailedCode);
  EXPECT_EQ(h.Now(), 300u);
  HeadlessHost h2;
  FakeProgram deaf(h2);
  // Here the script ends normally but the program ignores Destroy, which has its own exit code.
  EXPECT_EQ(RunScript(h2, "frames 1\n", deaf, false), host::kQuitIgnoredCode);
}

TEST(ScriptDriverTest, PngWritesTheScreen) {
  TempFolder folder;
  HeadlessHost h;
  host::FrameBufferInfo info;
  ASSERT_TRUE(h.QueryRawFrameBuffer(info));
  // The 16-bit pixel is stored low byte first, so the bytes 0x00, 0xF8 make 0xF800, with all five
  // red bits set.
  info.pixels[0] = 0x00;
  info.pixels[1] = 0xF8;  // pixel (0, 0) red
  // The png step saves the screen, and the bytes written above are not on it until this flush.
  h.FlushFrameBuffer();
  FakeProgram program(h);
  std::string file = folder.Host() + "/shot.png";
  RunScript(h, "png " + file + "\n", program);

  png_image image = {};
  // libpng requires a zeroed structure with its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
  // The output format has to be set between the two read calls and before the buffer is sized,
  // because PNG_IMAGE_SIZE depends on it: 3 bytes per pixel for RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 240u);
  EXPECT_EQ(image.height, 320u);
  // Full five-bit red, 31, must widen to 255 and not to 248, as a plain shift by three would give.
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[3], 0);  // pixel (1, 0) black
}

}  // namespace
