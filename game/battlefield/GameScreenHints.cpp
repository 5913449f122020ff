// The gameplay screen's tutorial hints: when one opens, how input closes it
// and what closing records. While a hint is up the world stands still.
#include "engine/framework/WidgetCodes.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/GameScreen.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/HintBubble.h"
#include "game/core/HintKinds.h"
#include "game/core/LayoutMetrics.h"
#include "game/core/Localization.h"
#include "game/core/ObjectRegistry.h"

namespace {

constexpr uint16_t kGoalTargets = 0x10;
// The enemy counter's hint points just right of the counter's left edge.
constexpr int kEnemyCounterDx = 20, kEnemyCounterY = 5;

}  // namespace

// A kind counts as seen as soon as one of its bits is set in hintFlags. Without a game or settings
// the answer is no.
bool GameScreen::IsHintWanted(uint32_t kind) const {
  GameSettings* settings = game ? game->Settings() : nullptr;
  return settings && settings->hintsOn && !(settings->hintFlags & kind);
}

// Whatever can fail comes before DeleteHint: a kind already seen, a kind with no text, a bubble
// that cannot be created or placed. Each of these returns with the current hint untouched. After a
// successful Place the screen owns the bubble through hint, and DeleteHint frees it.
void GameScreen::ShowHint(int kind, int x, int y) {
  const uint32_t bits = static_cast<uint32_t>(kind);
  if (!IsHintWanted(bits)) return;
  const int textId = Hint::TextOf(bits);
  if (textId < 0) return;
  auto create = game->Parts().newHintBubble;
  HintBubble* bubble = create ? create(game, bits) : nullptr;
  if (!bubble) return;
  String text = game->language ? game->language->GetString(textId) : String(" ");
  // A target off the play area would leave a box without text or marker that
  // still held the game; such a hint waits for a better moment instead, and
  // the one up stays as it is.
  if (!bubble->Place(x, y, text)) {
    delete bubble;
    return;
  }
  DeleteHint();
  hint = bubble;
  // While a hint is up, OnKey and OnPointer keep input from the tank, so the release that would
  // have stopped it or ended its fire does not arrive. Both are therefore sent here.
  if (playerTank) {
    SendToTank(EventStop, 0);
    SendToTank(EventSetFire, 0);
  }
}

// Returns the first object in the list that has bit 1 of levelByte set and lies wholly inside the
// view, less the margins and the bottom bar. Touching a margin already rules it out. Null means no
// object qualifies at the moment.
WorldObject* GameScreen::FindHintTarget(int list) const {
  const int width = game->backBuffer->Width(), height = game->backBuffer->Height();
  const int marginX = game->metrics.Entry(Metric::kHintMargins + 1);
  const int marginY = game->metrics.Entry(Metric::kHintMargins + 2);
  const int bottom = height - game->metrics.Entry(Metric::kBottomBar) - marginY;
  ObjectRegistry& objects = game->levelObjects;
  const auto which = static_cast<ObjectRegistry::List>(list);
  for (int i = 0; i < objects.Count(which); ++i) {
    WorldObject* object = objects.At(which, i);
    if (!object || !(object->levelByte & 1)) continue;
    // The rect is 16.16 and is cut to whole pixels before the camera is taken off; 64 bits keep
    // the subtraction from overflowing.
    const int64_t left = (object->rect.x >> 16) - int64_t{cameraX};
    const int64_t top = (object->rect.y >> 16) - int64_t{cameraY};
    const int64_t right = left + (object->rect.w >> 16), lower = top + (object->rect.h >> 16);
    if (left > marginX && right < width - marginX && top > marginY && lower < bottom) return object;
  }
  return nullptr;
}

// Opens at most one hint per call. The target hint has to wait until CloseHint has recorded the
// start hint, and neither opens over a result box or another hint.
void GameScreen::RaiseLevelHints() {
  GameSettings* settings = game->Settings();
  if (!settings || !settings->hintsOn || !game->gameScreen || messageText || hint) return;
  if (!(settings->hintFlags & Hint::kStart)) {
    if (!playerTank) return;
    const FixedRect& r = playerTank->rect;
    ShowHint(Hint::kStart, ((r.x + r.w / 2) >> 16) - cameraX, ((r.y + r.h / 2) >> 16) - cameraY);
    return;
  }
  if (!(game->goalFlags & kGoalTargets) || (settings->hintFlags & Hint::kTarget)) return;
  if (!game->backBuffer) return;
  // Marked buildings take precedence; moving objects are searched when no building qualifies.
  WorldObject* target = FindHintTarget(ObjectRegistry::Buildings);
  if (!target) target = FindHintTarget(ObjectRegistry::Moving);
  if (!target) return;
  const FixedRect& r = target->rect;
  ShowHint(Hint::kTarget, ((r.x + r.w / 2) >> 16) - cameraX, ((r.y + r.h / 2) >> 16) - cameraY);
}

void GameScreen::UpdateHint() {
  if (!hint) return;
  // Once the text is out a single release closes the hint.
  if (hint->Reveal() && !hintKeyHeld && !hintPointerHeld && hintReleases == 0) hintReleases = 1;
}

void GameScreen::DrawHint() {
  if (hint && game && game->backBuffer) hint->Draw(game->backBuffer);
}

// Returns true when the hint should close, which takes two releases. Pressing and releasing while
// the text still runs shows all of it and counts one; the next press and release makes two, and
// the count returns to 0. A release whose press was not seen here is ignored.
bool GameScreen::OnHintKey(int key, int down) {
  if (key != KeyAction) return false;
  if (down == 1) {
    hintKeyHeld = 1;
    if (hint) hint->RevealAll();
    return false;
  }
  if (down != 0 || !hintKeyHeld) return false;
  hintKeyHeld = 0;
  if (++hintReleases < 2 || !hint) return false;
  hintReleases = 0;
  return true;
}

bool GameScreen::OnHintPointer(int, int, int kind) {
  if (kind == PointerDown) {
    hintPointerHeld = 1;
    if (hint) hint->RevealAll();
    return false;
  }
  if (kind != PointerUp || !hintPointerHeld) return false;
  hintPointerHeld = 0;
  if (++hintReleases < 2 || !hint) return false;
  hintReleases = 0;
  return true;
}

// The kind is copied before DeleteHint frees the bubble, because it is needed afterwards to pick
// the follow-up. Closing the enemy tank hint leads straight to the one that points at the enemy
// counter.
void GameScreen::CloseHint() {
  if (!hint || !hint->MayClose()) return;
  const uint32_t kind = hint->Kind();
  if (GameSettings* settings = game->Settings()) settings->hintFlags |= kind;
  DeleteHint();
  if (kind == Hint::kEnemyTank) {
    ShowHint(Hint::kEnemyTankNext, game->metrics.Entry(Metric::kEnemyPanelX) + kEnemyCounterDx,
             kEnemyCounterY);
  }
}

void GameScreen::DeleteHint() {
  delete hint;
  hint = nullptr;
}
