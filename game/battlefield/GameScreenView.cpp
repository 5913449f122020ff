// The view and input side of the gameplay screen: camera, drawing order,
// markers, the menu button, keys and pointer.
#include <algorithm>

#include "engine/framework/EngineOptions.h"
#include "engine/graphics/RectHelpers.h"
#include "engine/graphics/Surface.h"
#include "game/battlefield/GameScreen.h"
#include "game/battlefield/GoodTank.h"
#include "game/battlefield/Hud.h"
#include "game/battlefield/FloatingText.h"
#include "game/core/GameApp.h"
#include "game/core/GameSettings.h"
#include "game/core/GroundMap.h"
#include "game/core/Localization.h"

namespace {

constexpr int kLastLevel = 80;
constexpr int kMenuButtonText = 74;
constexpr int kDimAlpha = 128;

// Per shake step 1..10: the shake offset entries giving dy and dx, and the
// sign of dx (0: no dx).
struct ShakeStep {
  int dyEntry, dxEntry, dxSign;
};
// ApplyScreenShake counts down, so a shake is played from the last row towards the first. Row 0
// merely keeps the index equal to the step.
constexpr ShakeStep kShakeSteps[11] = {
    {0, 0, 0},  {6, 8, 1}, {5, 8, -1}, {4, 0, 0}, {3, 8, 1}, {2, 6, 1},
    {1, 6, 1},  {0, 8, 1}, {0, 0, 0},  {1, 0, 0}, {4, 0, 0},
};

int CentreX(const WorldObject& o) { return (o.rect.x + o.rect.w / 2) >> 16; }
int CentreY(const WorldObject& o) { return (o.rect.y + o.rect.h / 2) >> 16; }

// Returns null for a strip that was not loaded or an index outside it, so callers have to check
// before drawing.
Surface* Frame(const ImageStripState& strip, int index) {
  if (!strip.frames || index < 0 || index >= strip.frameCount) return nullptr;
  return strip.frames[index];
}

// Moves the camera by a percentage of the way to its clamped position: from -40 towards 0 with
// strength 25 gives -30.
int SoftStep(int camera, int clamped, int strength) {
  return camera + (clamped - camera) * strength / 100;
}

}  // namespace

// Returns 0 for full strength down to -255 for invisible. Below kIconSteadyFrames the icon pulses
// in a cycle of 64: the remainder 0 gives -255, 16 gives -128, 32 gives 0 and 48 gives -128 again.
// Remainder 0 is treated apart because the formula would yield -256.
int StatusIconAlpha(int time) {
  if (time >= GameScreen::kIconSteadyFrames) return 0;
  int u = time & 63;
  if (u == 0) return -255;
  return u < 32 ? (u - 32) * 8 : 256 - u * 8;
}

// ---------------------------------------------------------------- camera

void GameScreen::UpdateCamera() {
  if (!playerTank || !game) return;
  const WorldObject& tank = *playerTank;
  // Centres the view on the tank: half the screen is taken off in 16.16 and the result is cut to
  // whole pixels.
  cameraX = (tank.rect.x + tank.rect.w / 2 - ((w / 2) << 16)) >> 16;
  cameraY = (tank.rect.y + tank.rect.h / 2 - ((h / 2) << 16)) >> 16;
  int right = game->mapWidth - w;
  // The limit is extended by the height of the bottom bar, so the last rows of the map can scroll
  // up from behind it.
  int bottom = game->mapHeight + game->metrics.Entry(Metric::kBottomBar) - h;
  // Below 0 first, then above the limit: on a map narrower than the screen
  // the right limit wins.
  auto clamp = [](int v, int limit) {
    if (v < 0) v = 0;
    if (v > limit) v = limit;
    return v;
  };
  GameSettings* settings = game->Settings();
  int mode = settings ? settings->controlMode : 0;
  int s = cameraClampStrength;
  // The strength works in opposite directions in the two modes. At 30, mode 0 goes 30 percent of
  // the way to the map limits and mode 1 goes 70 percent. Mode 1 at 100, and modes 2 to 4, leave
  // the camera centred on the tank even beyond the map's edge.
  if (mode == 0) {
    if (s >= 100) {
      cameraX = clamp(cameraX, right);
      cameraY = clamp(cameraY, bottom);
    } else {
      cameraX = SoftStep(cameraX, clamp(cameraX, right), s);
      cameraY = SoftStep(cameraY, clamp(cameraY, bottom), s);
    }
  } else if (mode == 1 && s < 100) {
    cameraX = SoftStep(cameraX, clamp(cameraX, right), 100 - s);
    cameraY = SoftStep(cameraY, clamp(cameraY, bottom), 100 - s);
  }
  if (game->screenShake != 0) {
    int oldX = cameraX, oldY = cameraY;
    int dx = 0, dy = 0;
    ApplyScreenShake(dx, dy);
    // A shake that would reach the right or bottom limit is turned round and pushes the other way.
    cameraX = oldX + dx < right ? oldX + dx : oldX - dx;
    cameraY = oldY + dy < bottom ? oldY + dy : oldY - dy;
  }
}

// Adds the offsets of the current step to dx and dy and lowers the step by one, so each call uses
// up part of the shake. Step 2, for example, adds entry 5 to dy, subtracts entry 8 from dx and
// leaves step 1.
void GameScreen::ApplyScreenShake(int& dx, int& dy) {
  int step = static_cast<int8_t>(game->screenShake);
  if (step < 1 || step > 10) return;
  const ShakeStep& s = kShakeSteps[step];
  const LayoutMetrics& m = game->metrics;
  dy += m.Entry(Metric::kShakeOffsets + s.dyEntry);
  if (s.dxSign) dx += s.dxSign * m.Entry(Metric::kShakeOffsets + s.dxEntry);
  game->screenShake = static_cast<uint8_t>(step - 1);
}

// ---------------------------------------------------------------- drawing

void GameScreen::Draw() {
  // Until the screen has been updated there is no world view to draw, so the child widgets are
  // drawn alone and a pending HUD refresh stays requested.
  if (!updated || !game || !game->backBuffer) {
    Widget::Draw();
    return;
  }
  Surface* screen = game->backBuffer;
  if (game->groundMap) game->groundMap->Draw(cameraX, cameraY);
  GameSettings* settings = game->Settings();
  // Drawn before the world, so the highlight lies on the ground beneath the tank.
  if (settings && settings->tankHighlight && highlightImage && playerTank) DrawTankHighlight();
  DrawWorld();
  // The tilt indicator and the weather would draw here.
  DrawAimMarker();
  DrawScoreTexts();
  if (arrowDirection >= 0) DrawEnemyArrow();
  // Touch pad and fire button pictures: never loaded.
  if (resultPending && messageText && won && game->currentLevel == kLastLevel) {
    BlendRect(game, screen, 0, 0, screen->Width(), screen->Height(), 0, 0, 0, kDimAlpha);
  }
  if (messageText) messageText->Draw();
  if (hud) hud->Draw(screen);
  DrawStatusIcons();
  if (hint) DrawHint();
  // Comes after the HUD and the hint so that they are dimmed as well, and before the children,
  // which stay bright.
  if (pauseMenu) {
    BlendRect(game, screen, 0, 0, screen->Width(), screen->Height(), 0, 0, 0, kDimAlpha);
  }
  if (!childrenHidden) Widget::Draw();
  // Cleared once the HUD has had its chance to draw with the request still set.
  hudRefreshRequest = 0;
}

// Paints from the ground up: plain sprites, the objects in the grid, projectiles, then the sprites
// flagged as overlay. The overlay argument of drawList matters for the sprite list alone.
void GameScreen::DrawWorld() {
  Surface* screen = game->backBuffer;
  ObjectRegistry& objects = game->levelObjects;
  auto drawList = [&](ObjectRegistry::List list, bool overlay) {
    for (int i = 0; i < objects.Count(list); ++i) {
      WorldObject* object = objects.At(list, i);
      if (!object || object->Has(FlagRemoved)) continue;
      if (list == ObjectRegistry::Sprites && object->Has(FlagOverlay) != overlay) continue;
      object->Draw(screen, cameraX, cameraY);
    }
  };
  drawList(ObjectRegistry::Sprites, false);

  if (game->occupancyRows) {
    int32_t c0, r0, c1, r1;
    game->PixelToCell(cameraX, cameraY, c0, r0);
    game->PixelToCell(cameraX + screen->Width(),
                      cameraY + screen->Height() - game->metrics.Entry(Metric::kBottomBar), c1,
                      r1);
    // One extra cell on every side catches objects that reach into the view from outside it.
    c0 = std::max(c0 - 1, 0);
    r0 = std::max(r0 - 1, 0);
    // This can be one past the last column, as can the row below; visit turns such cells away
    // before it reads the grid.
    c1 = std::min(c1 + 1, game->gridColumns);
    r1 = std::min(r1 + 1, game->gridRows);
    // Each row is drawn from both ends towards the middle, so where neighbours overlap, the one
    // nearer the middle lies on top.
    int mid = (c0 + c1) / 2;
    auto visit = [&](int c, int r, bool leftPass) {
      if (c < 0 || r < 0 || c >= game->gridColumns || r >= game->gridRows) return;
      WorldObject* object = game->occupancyRows[r][c];
      intptr_t value = reinterpret_cast<intptr_t>(object);
      // The markers are no pointers and have to be sorted out before the object is used.
      if (value == kCellEmpty || value == kCellBlocked || value == kCellOutside) return;
      if (object->Has(FlagDrawn)) return;
      if (!object->Has(FlagStatic) || !object->Has(FlagMultiCell)) {
        object->Draw(screen, cameraX, cameraY);
        return;
      }
      // Once, at its bottom row and at the edge nearer the middle.
      const StaticObject* block = static_cast<const StaticObject*>(object);
      // A block whose bottom lies below the view would not reach its own last row, so the last
      // visited row stands in for it.
      bool lastRow = r >= object->row + block->heightInCells - 1 || r == r1;
      // Coming from the left, a block at column 4 with width 3 is drawn at column 6, or at the
      // middle column if that comes first. Coming from the right, it is drawn at column 4 or just
      // right of the middle.
      bool edge = leftPass ? (c >= object->column + block->widthInCells - 1 || c == mid)
                           : (c <= object->column || c == mid + 1);
      if (!lastRow || !edge) return;
      object->Draw(screen, cameraX, cameraY);
      // Marks the block so that its other cells, including those visited from the opposite side,
      // do not draw it again.
      object->flags |= FlagDrawn;
    };
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= mid; ++c) visit(c, r, true);
      for (int c = c1; c > mid; --c) visit(c, r, false);
    }
  }

  drawList(ObjectRegistry::Projectiles, false);
  drawList(ObjectRegistry::Sprites, true);
}

void GameScreen::DrawTankHighlight() {
  if (!highlightImage || !playerTank) return;
  // The image is centred on the tank: half its size and the camera position are taken off the
  // tank's centre.
  int x = CentreX(*playerTank) - highlightImage->Width() / 2 - cameraX;
  int y = CentreY(*playerTank) - highlightImage->Height() / 2 - cameraY;
  highlightImage->Draw(game->backBuffer, x, y, 0, 0, 0, highlightAlpha);
}

// Shows where a touch is sending the tank. Nothing is drawn while the target is -1 or once
// aimPhase has reached kAimLimit.
void GameScreen::DrawAimMarker() {
  if (aimTargetX == -1 || aimTargetY == -1 || !playerTank || aimPhase >= kAimLimit) return;
  int32_t column, row;
  game->PixelToCell(aimTargetX, aimTargetY, column, row);
  int cellX, cellY;
  game->CellCenter(column, row, cellX, cellY);
  int tankX = CentreX(*playerTank), tankY = CentreY(*playerTank);
  // The marker is put on the tank's own row or column, whichever leads further towards the touched
  // cell. With the tank at 100, 100 and the cell centre at 180, 130, it is drawn at 180, 100.
  bool vertical = std::abs(cellY - tankY) > std::abs(cellX - tankX);
  int x = vertical ? tankX : cellX, y = vertical ? cellY : tankY;
  // aimPhase is 16.16, and its whole part is the frame number.
  Surface* frame = Frame(aimStrip, aimPhase >> 16);
  if (frame) frame->Draw(game->backBuffer, x - cameraX - 13, y - cameraY - 8, 0, 0, 0, 0);
}

void GameScreen::DrawEnemyArrow() {
  if (!playerTank || arrowDirection < 0 || arrowDirection > 7) return;
  // Direction 0 points down and the numbers go anticlockwise on the screen: 2 is right, 4 is up
  // and 6 is left. The arrow is set off from the tank by one kArrowOffset along each axis used.
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  int o = game->metrics.Entry(Metric::kArrowOffset);
  int x = CentreX(*playerTank) - o / 2 - cameraX + kDx[arrowDirection] * o;
  int y = CentreY(*playerTank) - o / 2 - cameraY + kDy[arrowDirection] * o;
  Surface* frame = Frame(arrowStrip, arrowDirection);
  // Draw is given 0 for a fully opaque picture and negative values for fainter ones, so an opacity
  // of 255 becomes 0.
  if (frame) frame->Draw(game->backBuffer, x, y, 0, 0, 0, arrowOpacity - 255);
}

void GameScreen::DrawStatusIcons() {
  if (!playerTank) return;
  int frameIndex = iconPhase >> 16;
  int x = 0;
  if (playerTank->shieldTime) {
    Surface* frame = Frame(shieldStrip, frameIndex);
    if (frame) {
      frame->Draw(game->backBuffer, 0, 0, 0, 0, 0, StatusIconAlpha(playerTank->shieldTime));
      // The frozen icon moves to the right of the shield icon when that is drawn, and takes the
      // corner itself otherwise.
      x = frame->Width();
    }
  }
  if (playerTank->freezeTime) {
    Surface* frame = Frame(frozenStrip, frameIndex);
    if (frame) frame->Draw(game->backBuffer, x, 0, 0, 0, 0, StatusIconAlpha(playerTank->freezeTime));
  }
}

void GameScreen::CreateMenuButton() {
  if (!game) return;
  auto create = game->Parts().newMenuButton;
  // Without the front end a tap or the menu key pauses all the same.
  if (!create) return;
  String text = game->language ? game->language->GetString(kMenuButtonText) : String();
  menuButton = create(this, game, IdMenuButton, text.CStr() ? text.CStr() : "");
  if (!menuButton) {
    game->RequestExit(ExitAbnormal);
    return;
  }
  int bw, bh;
  // The button decides its own size; that size is then used to place it from the screen's right
  // and bottom edges.
  menuButton->GetSize(bw, bh);
  const LayoutMetrics& m = game->metrics;
  menuButton->SetRect(w - m.Entry(Metric::kMenuButtonInset) - bw,
                      h - m.Entry(Metric::kSoftKeyMargin) - bh, bw, bh);
  // A pointer control: the keys stay with the tank.
  if (GetFocus() == menuButton) SetFocus(nullptr);
}

// ---------------------------------------------------------------- input

bool GameScreen::UsesAutoFire() const {
  GameSettings* settings = game ? game->Settings() : nullptr;
  return settings && settings->controlMode != 0;
}

// The action key counts as fire when both are mapped to the same key code, since one physical key
// then serves for both.
bool GameScreen::IsFireKey(int key) const {
  if (key == KeyFire) return true;
  if (key != KeyAction || !game || !game->options) return false;
  return game->options->keyCodes[KeyAction] == game->options->keyCodes[KeyFire];
}

// Input is offered in a fixed order: child widgets, name entry, pause menu, hint, and the tank
// last. Pausing happens on release, while a press gives a move or fire order and its release ends
// it.
bool GameScreen::OnKey(int key, int down) {
  if (Widget::OnKey(key, down)) return true;
  // The game is over under the name entry: no key may pause it (and write
  // the resume file again).
  if (nameDialog) return true;
  if (pauseMenu || !game) return false;
  if (hint) {
    // The menu key and the soft keys keep pausing the game over a hint.
    bool softKeyRelease = down == 0 && key != KeyAction && key != KeyFire &&
                          (game->IsSoftKey1() || game->IsSoftKey2());
    if ((down == 0 && key == KeyMenu) || softKeyRelease) {
      OnCommand(this, CommandClicked, IdMenuButton, 0);
      return true;
    }
    if (OnHintKey(key, down)) CloseHint();
    // Drops a touch that was steering when the hint came up, so the tank does not drive on by
    // itself afterwards.
    touchHeld = 0;
    return true;
  }
  if (messageText) messageText->ReleaseHold();
  bool fire = IsFireKey(key);
  // From here on an action key that doubles as fire is handled as fire.
  if (fire) key = KeyFire;
  bool softKey = game->IsSoftKey1() || game->IsSoftKey2();
  GameSettings* settings = game->Settings();
  // In control mode 1 the keys do not move the tank or fire. They are still reported as handled,
  // and the menu key and soft keys still pause.
  bool steered = !settings || settings->controlMode != 1;
  if (down == 0) {
    if (key == KeyMenu || (!fire && softKey)) {
      OnCommand(this, CommandClicked, IdMenuButton, 0);
      return true;
    }
    if (!steered) return true;
    if (!playerTank) return false;
    if (key >= KeyLeft && key <= KeyDown) {
      SendToTank(EventStop, 0);
    } else if (fire) {
      SendToTank(EventSetFire, 0);
    } else {
      return false;
    }
    return true;
  }
  if (down != 1) return false;
  if (!steered) return true;
  if (!playerTank) return false;
  // The rows are indexed by key - KeyLeft, so the key codes have to run left, right, up, down
  // without a gap.
  static constexpr int32_t kOrders[4][2] = {
      {-kOrderDistance, 0}, {kOrderDistance, 0}, {0, -kOrderDistance}, {0, kOrderDistance}};
  if (key >= KeyLeft && key <= KeyDown) {
    // The event carries the address of a local array, so the order is valid for the duration of
    // the call.
    int32_t order[2] = {kOrders[key - KeyLeft][0], kOrders[key - KeyLeft][1]};
    SendToTank(EventMoveOrder, reinterpret_cast<intptr_t>(order));
  } else if (fire) {
    SendToTank(EventSetFire, 1);
  } else {
    return false;
  }
  return true;
}

// Asks the children from the last to the first. The first visible one under the pointer decides
// the result, even if it declines. A modal child that was missed swallows the event, so nothing
// beneath it is reached.
bool GameScreen::PointerToChildren(int px, int py, int kind) {
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    Widget* child = GetChild(i);
    if (!child || !child->IsVisible()) continue;
    if (child->HitTest(px, py)) return child->OnPointer(px, py, kind);
    if (child->IsModal()) return true;
  }
  return false;
}

bool GameScreen::OnPointer(int px, int py, int kind) {
  if (PointerToChildren(px, py, kind)) {
    // A pointer taken by a child ends the held state of tilt control, whose release might
    // otherwise be missed.
    tiltHeld = 0;
    return true;
  }
  if (nameDialog) return true;
  if (pauseMenu || !game) return false;
  GameSettings* settings = game->Settings();
  int mode = settings ? settings->controlMode : 0;
  // Mode 0 has no touch steering, so pointer input that no child took opens the menu. This is
  // tested before the hint, which lets the game be paused over one.
  if (mode == 0) {
    OnCommand(this, CommandClicked, IdMenuButton, 0);
    return true;
  }
  if (hint) {
    if (OnHintPointer(px, py, kind)) CloseHint();
    touchHeld = 0;
    return true;
  }
  if (messageText) messageText->ReleaseHold();
  switch (mode) {
    case 1: return TouchSteer(px, py, kind);
    case 2: return DragSteer(px, py, kind);
    case 3:
      // Mode 3 just records here whether the screen is being held.
      if (kind == PointerDown) tiltHeld = 1;
      if (kind == PointerUp) tiltHeld = 0;
      return true;
    case 4: return PadSteer(px, py, kind);
    default: return true;
  }
}
