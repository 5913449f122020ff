/*
 * Checks sound output without a sound card. A test queues WaveBuffers on a WaveOut and then moves
 * the sound on itself, by frames, by milliseconds or through the host's clock. Finished buffers
 * come back through OnDone, which notes them in a Recorder, and the samples played can be read
 * from the capture. Buffers and their samples belong to the test and have to stay alive while they
 * are queued. SampleRing, a store that keeps the newest samples up to a limit, is also tested
 * alone.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "host/common/HostSettings.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/SampleRing.h"

namespace {

using host::HeadlessHost;
using host::WaveBuffer;

// Passed as the callback's context, so it has to outlive the playing. It keeps the order in which
// buffers finished and the thread each callback ran on.
struct Recorder {
  std::vector<WaveBuffer*> done;
  std::vector<std::thread::id> threads;
  host::WaveOut* requeueOn = nullptr;  // writes every finished buffer again
  int requeues = 0;
};

void OnDone(WaveBuffer* buffer, void* context) {
  auto* r = static_cast<Recorder*>(context);
  r->done.push_back(buffer);
  r->threads.push_back(std::this_thread::get_id());
  if (r->requeueOn && r->requeues > 0) {
    // Counted down before each new write, which bounds the repeats; otherwise the buffer would go
    // round until the requested frames ran out.
    --r->requeues;
    r->requeueOn->Write(buffer);
  }
}

// Copies no samples: the result points into the vector, which must neither go away nor reallocate
// while the buffer is in use. The size is in bytes, two for each sample.
WaveBuffer Buffer(const std::vector<int16_t>& samples) {
  WaveBuffer b;
  b.data = samples.data();
  b.bytes = static_cast<uint32_t>(samples.size() * 2);
  return b;
}

TEST(HeadlessAudioTest, PlayingCopiesSamplesAndHandsBuffersBack) {
  HeadlessHost h;
  Recorder r;
  auto out = h.OpenWaveOut(22050, 16, 1, OnDone, &r);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(h.LastWaveOutFormat().rate, 22050);
  std::vector<int16_t> a = {1, 2, 3, 4}, b = {5, 6, 7};
  WaveBuffer ba = Buffer(a), bb = Buffer(b);
  ASSERT_TRUE(out->Write(&ba));
  ASSERT_TRUE(out->Write(&bb));
  EXPECT_FALSE(out->Write(&ba));  // still queued
  // Three of the first buffer's four samples are played, so it is not done yet. The next call asks
  // for 10 but gets 4: the one left and the three of the second buffer.
  EXPECT_EQ(h.PlayAudioFrames(3), 3u);
  EXPECT_TRUE(r.done.empty());  // the first buffer is not finished yet
  EXPECT_EQ(h.PlayAudioFrames(10), 4u);
  EXPECT_EQ(r.done, (std::vector<WaveBuffer*>{&ba, &bb}));
  // The callback runs inside PlayAudioFrames on the caller's own thread, so the Recorder needs no
  // lock.
  EXPECT_EQ(r.threads[0], std::this_thread::get_id());
  EXPECT_EQ(h.AudioCapture(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(h.QueuedAudioBuffers(), 0u);
}

TEST(HeadlessAudioTest, DoneCallbackMayWriteAgain) {
  HeadlessHost h;
  Recorder r;
  auto out = h.OpenWaveOut(22050, 16, 1, OnDone, &r);
  r.requeueOn = out.get();
  r.requeues = 2;
  std::vector<int16_t> a = {9, 9};
  WaveBuffer ba = Buffer(a);
  out->Write(&ba);
  // Two frames, played once and then requeued twice, make 6. A buffer written from inside the
  // callback is played within the same call.
  EXPECT_EQ(h.PlayAudioFrames(100), 6u);  // the buffer played three times
  EXPECT_EQ(r.done.size(), 3u);
}

TEST(HeadlessAudioTest, PauseHoldsAndResetReturnsEverything) {
  HeadlessHost h;
  Recorder r;
  auto out = h.OpenWaveOut(11025, 16, 2, OnDone, &r);
  // In stereo a frame is two samples, so the first buffer holds two frames and the second one.
  std::vector<int16_t> a = {1, -1, 2, -2}, b = {3, -3};
  WaveBuffer ba = Buffer(a), bb = Buffer(b);
  out->Write(&ba);
  out->Write(&bb);
  out->Pause();
  EXPECT_TRUE(h.AudioPaused());
  EXPECT_EQ(h.PlayAudioFrames(10), 0u);
  out->Restart();
  EXPECT_EQ(h.PlayAudioFrames(1), 1u);  // one stereo frame: two samples
  EXPECT_EQ(h.AudioCapture(), (std::vector<int16_t>{1, -1}));
  // The first buffer is half played and the second untouched, yet Reset hands both back through
  // the callback, in the order they were queued.
  out->Reset();
  EXPECT_EQ(r.done, (std::vector<WaveBuffer*>{&ba, &bb}));
  EXPECT_EQ(h.QueuedAudioBuffers(), 0u);
}

TEST(HeadlessAudioTest, MillisecondsBecomeFramesAtTheDeviceRate) {
  HeadlessHost h;
  Recorder r;
  auto out = h.OpenWaveOut(22050, 16, 1, OnDone, &r);
  std::vector<int16_t> big(2205, 1);
  WaveBuffer b = Buffer(big);
  out->Write(&b);
  // Ten milliseconds at 22050 Hz are 220.5 frames. The first call plays 220 and keeps the half;
  // the second plays 221, so 20 ms come to exactly 441.
  EXPECT_EQ(h.PlayAudioMs(10), 220u);
  EXPECT_EQ(h.PlayAudioMs(10), 221u);  // the half frame carries over
}

TEST(HeadlessAudioTest, AutoPlayFollowsTheClock) {
  HeadlessHost h;
  h.SetAudioAutoPlay(true);
  Recorder r;
  // At 1000 Hz mono one frame lasts one millisecond, so the 50 samples have one left after 49 ms.
  auto out = h.OpenWaveOut(1000, 16, 1, OnDone, &r);
  std::vector<int16_t> a(50, 4);
  WaveBuffer b = Buffer(a);
  out->Write(&b);
  h.AdvanceTime(49);
  EXPECT_TRUE(r.done.empty());
  h.Sleep(1);  // the sleeper may hold the sound lock: nothing is played inside
  EXPECT_TRUE(r.done.empty());
  // Gives GetEvent an event to return.
  h.SetTimer(1, 1);
  host::Event e;
  ASSERT_TRUE(h.GetEvent(e));  // the slept millisecond is played here
  EXPECT_EQ(r.done.size(), 1u);
}

TEST(HeadlessAudioTest, BusyWaitForADoneNoticeEnds) {
  // Closing a sound device: a stop request, then Sleep(0) until the next done
  // notice arrives.
  HeadlessHost h;
  h.SetAudioAutoPlay(true);
  Recorder r;
  auto out = h.OpenWaveOut(22050, 16, 1, OnDone, &r);
  // At 22050 Hz these 496 samples last about 22.5 ms. No event is fetched in the loop, so the
  // repeated Sleep(0) alone must bring the sound to its end. The count of yields turns a hang into
  // a failed test.
  std::vector<int16_t> a(496, 1);
  WaveBuffer b = Buffer(a);
  out->Write(&b);
  int yields = 0;
  while (r.done.empty() && yields < 1000000) {
    h.Sleep(0);
    ++yields;
  }
  EXPECT_EQ(r.done.size(), 1u);
}

// 24 bits, three channels and a rate of zero are each refused with null. The last call uses a
// format accepted elsewhere, so there the missing device is the reason.
TEST(HeadlessAudioTest, RefusedFormatsAndNoDevice) {
  HeadlessHost h;
  EXPECT_EQ(h.OpenWaveOut(22050, 24, 1, OnDone, nullptr), nullptr);
  EXPECT_EQ(h.OpenWaveOut(22050, 16, 3, OnDone, nullptr), nullptr);
  EXPECT_EQ(h.OpenWaveOut(0, 16, 1, OnDone, nullptr), nullptr);
  h.SetWaveOutDeviceCount(0);
  EXPECT_EQ(h.WaveOutDeviceCount(), 0);
  EXPECT_EQ(h.OpenWaveOut(22050, 16, 1, OnDone, nullptr), nullptr);
}

TEST(HeadlessAudioTest, ClosedDeviceLeavesTheHost) {
  HeadlessHost h;
  auto out = h.OpenWaveOut(22050, 8, 1, OnDone, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(h.OpenWaveOuts(), 1);
  // Destroying the object closes the device; there is no separate close call, and the host then
  // has nothing left to play.
  out.reset();
  EXPECT_EQ(h.OpenWaveOuts(), 0);
  EXPECT_EQ(h.PlayAudioFrames(10), 0u);
}

// 8-bit samples are unsigned with silence at 128, and the capture stores (value - 128) * 256: 255
// gives 32512 and 0 gives -32768. The cast only suits the type of the data pointer. The size
// counts bytes, so 4 bytes are 4 mono frames.
TEST(HeadlessAudioTest, EightBitSamplesAreCapturedCentred) {
  HeadlessHost h;
  Recorder r;
  auto out = h.OpenWaveOut(22050, 8, 1, OnDone, &r);
  const uint8_t bytes[4] = {128, 255, 0, 129};
  WaveBuffer b;
  b.data = reinterpret_cast<const int16_t*>(bytes);
  b.bytes = 4;
  out->Write(&b);
  EXPECT_EQ(h.PlayAudioFrames(4), 4u);
  EXPECT_EQ(h.AudioCapture(), (std::vector<int16_t>{0, 127 * 256, -128 * 256, 256}));
}

struct RingCase {
  const char* name;
  size_t limit;
  std::vector<size_t> appends;  // counts of consecutive numbers 1, 2, 3...
  std::vector<int16_t> kept;
};

class SampleRingTest : public ::testing::TestWithParam<RingCase> {};

// Numbers run on from one append to the next, so the kept values show directly which samples
// survived and in what order.
TEST_P(SampleRingTest, KeepsTheNewestSamplesOldestFirst) {
  const RingCase& c = GetParam();
  host::SampleRing ring(c.limit);
  int16_t next = 1;
  for (size_t count : c.appends) {
    std::vector<int16_t> chunk(count);
    std::iota(chunk.begin(), chunk.end(), next);
    next = static_cast<int16_t>(next + count);
    ring.Append(chunk.data(), chunk.size());
  }
  EXPECT_EQ(ring.Samples(), c.kept);
  EXPECT_LE(ring.Size(), c.limit);
}

// With a limit of 4, appending 1 to 3 and then 4 to 6 drops the oldest two and leaves 3, 4, 5, 6.
// With a limit of 3, the single append of 2 to 8 is longer than the ring, and only its last three
// stay.
INSTANTIATE_TEST_SUITE_P(
    Rings, SampleRingTest,
    ::testing::Values(
        RingCase{"UnderTheLimit", 5, {2, 2}, {1, 2, 3, 4}},
        RingCase{"ExactlyFull", 4, {4}, {1, 2, 3, 4}},
        RingCase{"FillingThenWrapping", 4, {3, 3}, {3, 4, 5, 6}},
        RingCase{"WrappingTwice", 3, {2, 2, 2, 2}, {6, 7, 8}},
        RingCase{"OneAppendOverTheLimit", 3, {1, 7}, {6, 7, 8}},
        RingCase{"WrapEndingAtTheEdge", 4, {4, 4}, {5, 6, 7, 8}},
        RingCase{"NoLimitKeepsNothing", 0, {3, 3}, {}}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

TEST(SampleRingTest, ANewLimitKeepsTheNewestAndClearStartsAfresh) {
  host::SampleRing ring(4);
  const int16_t a[] = {1, 2, 3, 4, 5, 6};
  ring.Append(a, 6);
  ring.SetLimit(2);
  EXPECT_EQ(ring.Samples(), (std::vector<int16_t>{5, 6}));
  // Raising the limit does not bring back dropped samples: the ring still holds 5 and 6, so
  // appending 1 and 2 pushes out just the 5.
  ring.SetLimit(3);
  ring.Append(a, 2);
  EXPECT_EQ(ring.Samples(), (std::vector<int16_t>{6, 1, 2}));
  ring.Clear();
  ring.Append(a + 2, 1);
  EXPECT_EQ(ring.Samples(), (std::vector<int16_t>{3}));
}

TEST(HeadlessAudioTest, CaptureKeepsTheNewestSamplesUpToItsLimit) {
  HeadlessHost h;
  EXPECT_EQ(h.AudioCaptureLimit(), host::kTestCaptureSamples);
  h.SetAudioCaptureLimit(5);
  Recorder r;
  auto out = h.OpenWaveOut(22050, 16, 1, OnDone, &r);
  std::vector<int16_t> a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
  WaveBuffer ba = Buffer(a), bb = Buffer(b);
  out->Write(&ba);
  out->Write(&bb);
  EXPECT_EQ(h.PlayAudioFrames(8), 8u);
  EXPECT_EQ(r.done.size(), 2u);  // playing is not limited, only what is kept
  EXPECT_EQ(h.AudioCapture(), (std::vector<int16_t>{4, 5, 6, 7, 8}));
}

TEST(HeadlessAudioTest, ScriptedHostCapturesOnlyWhenAsked) {
  // A scripted run plays for hours: what it plays must not pile up.
  HeadlessHost h{host::HostSettings()};
  EXPECT_EQ(h.AudioCaptureLimit(), 0u);
  Recorder r;
  auto out = h.OpenWaveOut(22050, 8, 1, OnDone, &r);
  std::vector<uint8_t> bytes(4000, 200);
  WaveBuffer b;
  b.data = reinterpret_cast<const int16_t*>(bytes.data());
  b.bytes = static_cast<uint32_t>(bytes.size());
  out->Write(&b);
  EXPECT_EQ(h.PlayAudioFrames(1000), 1000u);
  EXPECT_TRUE(h.AudioCapture().empty());
  // Capturing starts from here and the first 1000 frames stay lost. The byte 200 is captured as
  // (200 - 128) * 256.
  h.SetAudioCaptureLimit(3);
  EXPECT_EQ(h.PlayAudioFrames(1000), 1000u);
  EXPECT_EQ(h.AudioCapture(), (std::vector<int16_t>(3, 72 * 256)));
}

}  // namespace
