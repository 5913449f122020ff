/*
 * Shows the player a centred line of text or plays a sound from the game's list, and quietly does
 * nothing when a needed part is missing.
 */
#include "game/battlefield/ScreenCues.h"

#include "engine/graphics/Surface.h"
#include "engine/sound/SoundManager.h"
#include "game/core/GameApp.h"
#include "game/core/GameplayScreen.h"
#include "game/core/SoundList.h"

namespace {
constexpr int kShadowStyle = 1;
}

bool ShowCentredLine(GameApp* owner, const String& text, TextColour colour, bool fastFade) {
  if (!owner || !owner->gameScreen) return false;
  GameplayScreen& screen = *owner->gameScreen;
  ScoreText* line = screen.NextScoreText();
  if (!line) return false;
  if (fastFade) line->FastFade();
  int width = owner->backBuffer ? owner->backBuffer->Width() : 0;
  int height = owner->backBuffer ? owner->backBuffer->Height() : 0;
  int bottom = owner->metrics.Entry(Metric::kBottomBar);
  line->SetAnchor(screen.CameraX() + width / 2, screen.CameraY() + (height - bottom) / 2);
  line->AddLine(text, colour.red, colour.green, colour.blue, kShadowStyle);
  return true;
}

void PlayListedSound(GameApp* owner, int slot) {
  if (!owner || !owner->soundManager || !owner->GetSoundList()) return;
  int id = owner->GetSoundList()->GetSoundId(slot);
  if (id >= 0) owner->soundManager->PlayEffect(id, false);
}
