/*
 * Tests the list that ties fixed slot numbers to effect files and to the ids under which the sound
 * manager holds them. FillNames sets the names, LoadNext loads one named slot per call, and
 * GetSoundId then gives the id to play. Slots have gaps between them while load steps count only
 * the named ones, so the two numberings differ. The tests also cover bad numbers, a missing file,
 * a missing manager and the release of effects with the list.
 */
#include "engine/sound/SoundSample.h"
#include "game/core/SoundList.h"
#include "tests/sound/SoundFixture.h"
#include "tools/oggmake/EffectTable.h"

namespace {

struct SlotName {
  int slot;
  const char* name;
};

// In ascending slot order, which is also the order of kEffectTable: the tests use one index for
// both.
constexpr SlotName kGameSlots[] = {
    {0, "base00.ogg"},       {10, "bonus00.ogg"},     {20, "explosion00.ogg"},
    {21, "explosion01.ogg"}, {22, "explosion02.ogg"}, {23, "explosion03.ogg"},
    {24, "explosion04.ogg"}, {25, "explosion05.ogg"}, {30, "goodtank00.ogg"},
    {31, "goodtank01.ogg"},  {40, "solver00.ogg"},    {41, "solver01.ogg"},
    {42, "solver02.ogg"},
};

}  // namespace

TEST_F(SoundTest, FillNamesPutsTheGameEffectsInTheirSlots) {
  SoundList list(app_.get());
  EXPECT_EQ(list.CountNames(), 0);
  ASSERT_TRUE(list.FillNames());
  EXPECT_EQ(list.CountNames(), 13);
  int named = 0;
  for (int slot = 0; slot < SoundList::kSlotCount; ++slot) {
    const SlotName* expected = nullptr;
    for (const SlotName& s : kGameSlots) {
      if (s.slot == slot) expected = &s;
    }
    if (expected) {
      EXPECT_EQ(list.GetName(slot), String(expected->name)) << slot;
      ++named;
    } else {
      EXPECT_TRUE(list.GetName(slot).IsEmpty()) << slot;
    }
    // Naming a slot loads nothing, so its id stays -1.
    EXPECT_EQ(list.GetSoundId(slot), -1);
  }
  // Shows that each expected entry was met inside the list's range.
  EXPECT_EQ(named, 13);
}

TEST_F(SoundTest, SetNameTakesOnlyListSlotsAndRecounts) {
  SoundList list(app_.get());
  ASSERT_TRUE(list.FillNames());
  EXPECT_FALSE(list.SetName(-1, "x.ogg"));
  // 50 is the first number past the end; 49 is the last slot.
  EXPECT_FALSE(list.SetName(50, "x.ogg"));
  EXPECT_EQ(list.CountNames(), 13);
  EXPECT_TRUE(list.SetName(49, "x.ogg"));
  EXPECT_EQ(list.CountNames(), 14);
  // An empty name clears the slot, so the count falls from 14 back to 13.
  EXPECT_TRUE(list.SetName(0, String()));
  EXPECT_EQ(list.CountNames(), 13);
}

TEST_F(SoundTest, LoadNextLoadsTheNamedSlotsInOrder) {
  SoundManager& sound = OpenManager();
  SoundList list(app_.get());
  ASSERT_TRUE(list.FillNames());
  EXPECT_FALSE(list.LoadNext(13));
  EXPECT_FALSE(list.LoadNext(-1));
  // Steps may be taken in any order. Step 1 is the second named slot, 10, not slot 1, so it must
  // load bonus00.
  ASSERT_TRUE(list.LoadNext(1));
  const int bonus = list.GetSoundId(10);
  ASSERT_NE(bonus, -1);
  EXPECT_EQ(sound.GetEffectSample(bonus)->GetLength(), kEffectTable[1].samples);
  for (int n = 0; n < list.CountNames(); ++n) {
    if (n != 1) {
      ASSERT_TRUE(list.LoadNext(n)) << n;
    }
  }
  for (size_t i = 0; i < std::size(kGameSlots); ++i) {
    int id = list.GetSoundId(kGameSlots[i].slot);
    ASSERT_NE(id, -1) << kGameSlots[i].name;
    EXPECT_EQ(sound.GetEffectSample(id)->GetLength(), kEffectTable[i].samples)
        << kGameSlots[i].name;
  }
  EXPECT_EQ(list.GetSoundId(50), -1);
  EXPECT_EQ(list.GetSoundId(-1), -1);
  // Slot 1 is inside the list but has no name. It answers -1 like a number outside, and PlayEffect
  // turns that id into 0.
  EXPECT_EQ(list.GetSoundId(1), -1);
  EXPECT_EQ(sound.PlayEffect(list.GetSoundId(1), false), 0);
  EXPECT_EQ(sound.PlayEffect(list.GetSoundId(24), false), 1);
}

TEST_F(SoundTest, AMissingEffectFailsItsStepOnly) {
  std::filesystem::remove(soundsDir_ / "explosion02.ogg");
  SoundManager& sound = OpenManager();
  SoundList list(app_.get());
  ASSERT_TRUE(list.FillNames());
  // Step 4 is the fifth named slot (0, 10, 20, 21, 22), whose file was removed; the steps after it
  // must still succeed.
  for (int n = 0; n < list.CountNames(); ++n) EXPECT_EQ(list.LoadNext(n), n != 4) << n;
  EXPECT_EQ(list.GetSoundId(22), -1);
  EXPECT_EQ(sound.PlayEffect(list.GetSoundId(22), false), 0);
  EXPECT_NE(list.GetSoundId(23), -1);
  EXPECT_EQ(sound.PlayEffect(list.GetSoundId(23), false), 1);
  EXPECT_GT(PeakOf(Capture(100)), 1000);
}

TEST_F(SoundTest, TheListGivesItsEffectsBackWhenDeleted) {
  SoundManager& sound = OpenManager();
  {
    SoundList list(app_.get());
    ASSERT_TRUE(list.FillNames());
    for (int n = 0; n < list.CountNames(); ++n) ASSERT_TRUE(list.LoadNext(n));
    // The list's thirteen effects fill ids 0 to 12 of a fresh manager, so id 12 is the last of
    // them.
    EXPECT_NE(sound.GetEffectSample(12), nullptr);
  }
  // The manager outlives the list here, which makes the freed slots visible.
  for (int i = 0; i < SoundManager::kEffectSlots; ++i) EXPECT_EQ(sound.GetEffectSample(i), nullptr);
}

TEST_F(SoundTest, WithoutASoundManagerNothingLoads) {
  SoundList list(app_.get());
  ASSERT_TRUE(list.FillNames());
  EXPECT_FALSE(list.LoadNext(0));
  EXPECT_EQ(list.GetSoundId(0), -1);
}
