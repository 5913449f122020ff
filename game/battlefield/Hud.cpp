/*
 * Shows the player's state by copying it from the game settings into ready-made texts, a bar
 * length and colours, which Draw then puts on the screen without reading the settings. LoadImages
 * must succeed first, since it fetches the pictures and the font, measures the digits and sets
 * loaded, without which Draw does nothing. After that each Update refreshes the values that
 * changed and moves the heart's pulse one step. The shown values start at -1, so the first refresh
 * fills everything.
 */
#include "game/battlefield/Hud.h"

#include <initializer_list>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/RotationTables.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"

namespace {

bool UsesTallLayout(GameApp& app) {
  int type = app.GetCachedDisplayType();
  return type == DisplayTypes::k480x640 || type == DisplayTypes::k480x800;
}

void DrawPlain(Surface* image, Surface* target, int x, int y) {
  if (image) image->Draw(target, x, y, 0, 0, 0, 0);
}

}  // namespace

Hud::Hud(GameApp* application, Widget* screen) : app_(application), screen_(screen) {}

Hud::~Hud() {
  // The pictures belong to this object. The font comes from the application, so its pointer is
  // only dropped.
  for (Surface** image : {&bottomBar, &upperStrip, &livesPanel, &heart, &weaponPanel,
                          &enemiesPanel}) {
    delete *image;
    *image = nullptr;
  }
  font_ = nullptr;
}

Surface* Hud::Load(const char* name) {
  return LoadImage(app_, app_->SystemImagesFolder() + String(name));
}

// On failure the pictures loaded so far stay in their members for the destructor to free, and
// loaded stays false.
bool Hud::LoadImages() {
  if (!app_ || !app_->backBuffer) return false;
  bool tall = UsesTallLayout(*app_);
  const char* bar = "hud_bg";
  // Back buffers up to 320 pixels wide keep the plain bar; the tall layout matters for the bar
  // only above that width.
  if (app_->backBuffer->Width() > 320) bar = tall ? "480x640\\hud_bg" : "480x320\\hud_bg";
  if (!(bottomBar = Load(bar))) return false;
  // The bar lies under nothing; drawing it opaque is cheaper.
  bottomBar->FreeAlpha();
  if (!(upperStrip = Load(tall ? "480x640\\hud_upper_bg" : "hud_upper_bg"))) return false;
  if (!(livesPanel = Load("hud_lifes_bg"))) return false;
  if (!(heart = Load("hud_lifes_heart"))) return false;
  if (!(weaponPanel = Load("hud_weapon"))) return false;
  if (!(enemiesPanel = Load(tall ? "480x640\\hud_enemies" : "hud_enemies"))) return false;

  // Places the bar on the bottom edge: a bar 48 pixels high on a 480-pixel screen starts at 432.
  barY = app_->backBuffer->Height() - bottomBar->Height();
  barLengthFull = app_->metrics.Entry(Metric::kHealthBarLength);
  barHeight = app_->metrics.Entry(Metric::kHealthBarHeight);
  font_ = app_->GetSmallFont();
  if (!font_) return false;
  // The widest digit sets the cell width, so no digit overlaps its neighbour in a proportional
  // font.
  digitWidth = 0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    char text[2] = {digit, 0};
    int width = font_->TextWidth(text);
    if (width > digitWidth) digitWidth = width;
  }
  loaded = true;
  // This comes after the font and barLengthFull are set, because the text widths and the bar
  // length are computed from them.
  RefreshValues();
  return true;
}

void Hud::Update() {
  if (!screen_) return;
  RefreshValues();
  StepHeart();
}

void Hud::RefreshValues() {
  GameSettings* settings = app_ ? app_->Settings() : nullptr;
  if (!settings) return;

  int32_t score = static_cast<int32_t>(settings->score);
  if (shownScore != score) {
    // The first value and a drop, such as a new game, are shown at once; only a rise is counted
    // up.
    if (shownScore == -1 || score < shownScore) {
      shownScore = score;
    } else {
      // Stops at the real score instead of passing it: from 100 towards 103 the display shows 102,
      // then 103.
      shownScore = shownScore + kScoreCountStep > score ? score : shownScore + kScoreCountStep;
    }
    scoreText.Format("%d", shownScore);
    int digits = scoreText.Length();
    String zeros;
    // A score of 250 gets three zeros in front. One with six digits or more gets none.
    for (int i = digits; i < kScoreDigits; ++i) zeros = zeros + String("0");
    zerosText = zeros;
    scoreWidth = font_ ? font_->TextWidth(scoreText) : 0;
    zerosWidth = font_ ? font_->TextWidth(zerosText) : 0;
  }
  if (shownLives != settings->lives) {
    shownLives = settings->lives;
    livesText.Format("x %d", shownLives);
  }
  int enemies = app_->EnemiesLeft();
  if (shownEnemies != enemies) {
    shownEnemies = enemies;
    enemiesText.Format("%d", enemies);
  }
  if (shownWeapon != settings->weaponLevel) {
    shownWeapon = settings->weaponLevel;
    // Levels are stored from 0 but shown from 1, so level 0 reads R1.
    weaponText.Format("R%d", shownWeapon + 1);
  }
  if (shownHealth != settings->health) SetHealth(settings->health);
}

void Hud::SetHealth(int health) {
  // The first value only fills the bar; later a gain makes the heart swell and a loss makes it
  // shrink. A pulse already running is not restarted, so rapid hits do not make the heart jump.
  if (shownHealth != -1) {
    if (health > shownHealth) {
      if (growScale == kUnit) growStep = kHeartStep;
    } else if (shrinkScale == kUnit) {
      shrinkStep = -kHeartStep;
    }
  }
  shownHealth = health;
  barBlue = 0;
  if (health == GameSettings::kMaxHealth) {
    barLength = barLengthFull;
    barRed = 0;
    barGreen = 255;
  } else if (health < 1) {
    barLength = 0;
    barRed = 255;
    barGreen = 0;
  } else {
    barLength = health * barLengthFull / GameSettings::kMaxHealth;
    // The colour runs from red through yellow at 50 to green. Health 25 gives red 255 and green
    // 127; health 75 gives green 255 and red 255 - 127 = 128. The red formula reaches 0 at 100.
    if (health < 50) {
      barRed = 255;
      barGreen = health * 255 / 50;
    } else {
      barGreen = 255;
      barRed = 255 + (12750 - health * 255) / 50;
    }
  }
  // Health above the maximum (a damaged settings record) must not draw the
  // bar past its panel, nor a colour outside 0..255.
  if (barLength > barLengthFull) barLength = barLengthFull;
  if (barRed < 0) barRed = 0;
}

// Each pulse takes eight updates, four out and four back. Four steps of 6554 make 26216, slightly
// more than the distance to either limit, so the limits are set exactly at each end. SetHealth
// depends on this, as it starts a pulse only when the scale equals kUnit.
void Hud::StepHeart() {
  if (growStep > 0) {
    growScale += growStep;
    if (growScale > kHeartLargest - 1) {
      growScale = kHeartLargest;
      growStep = -kHeartStep;
    }
  } else if (growStep < 0) {
    growScale += growStep;
    if (growScale <= kUnit) {
      growScale = kUnit;
      growStep = 0;
    }
  }
  if (shrinkStep < 0) {
    shrinkScale += shrinkStep;
    if (shrinkScale < kHeartSmallest + 1) {
      shrinkScale = kHeartSmallest;
      shrinkStep = kHeartStep;
    }
  } else if (shrinkStep > 0) {
    shrinkScale += shrinkStep;
    if (shrinkScale >= kUnit) {
      shrinkScale = kUnit;
      shrinkStep = 0;
    }
  }
}

int32_t Hud::HeartScale() const {
  // Both pulses can run at once after a hit and a repair close together; the swelling one hides
  // the other until it ends.
  if (growScale > kUnit) return growScale;
  return shrinkScale > kUnit ? kUnit : shrinkScale;
}

void Hud::Draw(Surface* surface) {
  if (!surface || !app_ || !loaded) return;
  const LayoutMetrics& m = app_->metrics;
  DrawPlain(bottomBar, surface, 0, barY);
  DrawPlain(upperStrip, surface, m.Entry(Metric::kUpperStripX), 0);

  int panelX = m.Entry(Metric::kLivesPanelX), panelY = barY + m.Entry(Metric::kLivesPanelY);
  DrawPlain(livesPanel, surface, panelX, panelY);
  if (heart) {
    int hx = panelX + m.Entry(Metric::kHeartOffsetX), hy = panelY + m.Entry(Metric::kHeartOffsetY);
    int32_t scale = HeartScale();
    // A heart at rest, or one without rotation tables, is drawn directly at its normal size.
    if (scale == kUnit || !app_->rotationTables) {
      DrawPlain(heart, surface, hx, hy);
    } else {
      // The centre in 24.8.
      app_->rotationTables->DrawRotated(heart, surface, hx * 256 + heart->Width() * 128,
                                        hy * 256 + heart->Height() * 128, 0, scale);
    }
  }
  if (barLength > 0) {
    surface->FillRect(panelX + m.Entry(Metric::kHealthBarOffsetX),
                      panelY + m.Entry(Metric::kHealthBarOffsetY), barLength, barHeight, barRed,
                      barGreen, barBlue);
  }
  if (!font_) return;
  font_->DrawText(surface, panelX + m.Entry(Metric::kLivesTextX),
                  panelY + m.Entry(Metric::kLivesTextY), livesText.CStr(), 255, 255, 255, 0, 255,
                  nullptr);

  // One character per digit cell, so the counting score does not jitter.
  int x = surface->Width() / 2 - kScoreDigits * digitWidth / 2;
  int y = barY + m.Entry(Metric::kScoreTextY);
  // The lambda moves the shared x, so the score continues where the zeros ended. The zeros must
  // therefore be drawn first.
  auto drawDigits = [&](const String& text, int grey, int effect) {
    const char* c = text.CStr();
    for (; c && *c; ++c, x += digitWidth) {
      char one[2] = {*c, 0};
      font_->DrawText(surface, x, y, one, grey, grey, grey, effect, 255, nullptr);
    }
  };
  drawDigits(zerosText, 160, 0);
  drawDigits(scoreText, 255, 1);

  int weaponX = m.Entry(Metric::kWeaponPanelX);
  DrawPlain(weaponPanel, surface, weaponX, barY + m.Entry(Metric::kWeaponPanelY));
  font_->DrawText(surface, weaponX + m.Entry(Metric::kWeaponTextX),
                  barY + m.Entry(Metric::kWeaponTextY), weaponText.CStr(), 255, 255, 255, 0, 255,
                  nullptr);

  // This panel is placed from the top of the screen, unlike the others, which follow barY.
  int enemyX = m.Entry(Metric::kEnemyPanelX), enemyY = m.Entry(Metric::kEnemyPanelY);
  DrawPlain(enemiesPanel, surface, enemyX, enemyY);
  font_->DrawText(surface, enemyX + m.Entry(Metric::kEnemiesTextX),
                  enemyY + m.Entry(Metric::kEnemiesTextY), enemiesText.CStr(), 255, 255, 255, 0,
                  255, nullptr);
}
