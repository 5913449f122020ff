// What the application asks of some screens beyond Widget. The screens live in
// the front end, above this library; the application finds these roles on a
// screen it made with dynamic_cast, so a screen takes only the roles it has.
#pragma once

#include <cstdint>

// A screen whose loading step is Setup in place of Widget::Create.
class SetUpScreen {
 public:
  virtual ~SetUpScreen() = default;
  virtual bool Setup() = 0;
};

// The campaign map: a newly reached stage unlocks with an animation.
class CampaignMapScreen {
 public:
  virtual ~CampaignMapScreen() = default;
  virtual void StartUnlockAnimation() = 0;
};

// The high-score table: the row of a new entry is marked (-1: none).
class HighScoreScreen {
 public:
  virtual ~HighScoreScreen() = default;
  virtual void SetNewEntry(int index) = 0;
};

// A screen of several pages (help) opened at a given one.
class PagedScreen {
 public:
  virtual ~PagedScreen() = default;
  virtual void SetPage(int page) = 0;
};

// A how-to-play screen sends the kept command when it is closed.
class HowToPlayScreen {
 public:
  virtual ~HowToPlayScreen() = default;
  virtual void SetCloseCommand(int code, intptr_t param, intptr_t data) = 0;
};

// A widget that takes typed characters (the name entry); the Back key
// arrives as 8.
class TypedCharacters {
 public:
  virtual ~TypedCharacters() = default;
  virtual bool OnChar(int character) = 0;
};
