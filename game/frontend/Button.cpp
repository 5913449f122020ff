/*
 * Turns key and pointer input into press, click and cancel commands for the parent, and draws a
 * picture with a caption over it. Input sets the pressed flag, which Draw turns into a one-pixel
 * shift. Update moves a fade value between -255 and 0, and Draw adds 255 to it for the caption's
 * opacity. CreateButton builds a button in steps and hands the picture over late, so each failure
 * path knows what it still owns.
 */
#include "game/frontend/Button.h"

#include <algorithm>
#include <new>

#include "engine/framework/EngineApp.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/Surface.h"
#include "game/core/GameApp.h"
#include "game/core/LayoutMetrics.h"
#include "game/frontend/FrontendSupport.h"

namespace {

constexpr int kMenuTextRed = 50, kMenuTextGreen = 20, kMenuTextBlue = 20;

}  // namespace

Button::Button(Widget* parent, int align) : Widget(parent), alignment(align) {}

Button::~Button() {
  delete text;
  delete image;
}

int Button::GetKind() const { return KindButton; }

// Adds or takes one step a call and clamps at the end of the range. From -255, steps of 25 need 11
// calls: the tenth reaches -5, the eleventh would reach 20 and is held at 0. Steps of 50 need 6.
void Button::Update() {
  int type = DisplayTypeOf(this);
  int step = type == DisplayTypes::k480x640 || type == DisplayTypes::k480x800 ? kLargeFadeStep
                                                                              : kFadeStep;
  if (fadeState == FadeIn) {
    fadeValue += step;
    if (fadeValue >= 0) {
      fadeValue = 0;
      fadeState = FadeShown;
    }
  } else if (fadeState == FadeOut) {
    fadeValue -= step;
    if (fadeValue <= -255) {
      fadeValue = -255;
      fadeState = FadeGone;
    }
  }
}

void Button::Draw() {
  Surface* target = BackBufferOf(this);
  // Without a picture the caption is not drawn either, so CreateButton attaches a surface even
  // when no image is named.
  if (!image || !target) return;
  const int p = pressed ? 1 : 0;
  BitmapFont* font = ButtonFont();
  const int lineHeight = font ? font->LineHeight() : 0;
  const int imageW = image->Width(), imageH = image->Height();
  const int textW = text && font ? font->TextWidth(*text) : 0;
  int imageX, imageY, textX, textY;
  switch (alignment) {
    case AlignLeft:
      imageX = x + p;
      textX = x + p;
      textY = y + (h >> 1) - (lineHeight >> 1);
      break;
    case AlignRight:
      imageX = x + w - imageW + p;
      textX = x + w - textW + p;
      textY = y + (h >> 1) - (lineHeight >> 1);
      break;
    default:
      imageX = x + (w >> 1) - (imageW >> 1) + p;
      textX = x + (w >> 1) - (textW >> 1) + p;
      textY = y + (h >> 1) - (lineHeight >> 1) + p;
      break;
  }
  imageY = y + (h >> 1) - (imageH >> 1) - p;
  image->Draw(target, imageX, imageY, 0, 0, 0, 0);
  if (!text || !font) return;

  const bool focused = parent && parent->GetFocus() == this;
  int r = textColour[0], g = textColour[1], b = textColour[2];
  if (focused) {
    r = kFocusRed;
    g = kFocusGreen;
    b = kFocusBlue;
  }
  int effect = bigStyle ? (focused ? EffectOutline : EffectWhiteGlow) : textEffect;
  if (plainText) effect = EffectPlain;
  // The fade reaches the caption alone: -255 gives 0 and 0 gives 255, while the picture above is
  // drawn the same throughout.
  font->DrawText(target, textX, textY, text->CStr(), r, g, b, effect, 255 + fadeValue, nullptr);
}

bool Button::OnKey(int key, int down) {
  DispatchGuard guard;
  if (!enabled || key != KeyAction) return false;
  pressed = down != 0;
  SendCommand(nullptr, down ? CommandPressed : CommandClicked, id, KeyAction);
  return true;
}

bool Button::HasCapture() const { return app && app->GetPointerCapture() == this; }

// A click needs both halves: the press takes the pointer capture, and the release counts only
// while this button holds it and the point lies inside the hit area.
bool Button::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  if (!enabled) return false;
  switch (kind) {
    case PointerDown:
      pressed = true;
      if (app) app->SetPointerCapture(this);
      SendCommand(nullptr, CommandPressed, id, 0);
      return true;
    case PointerMove:
      if (HasCapture()) pressed = HitTest(px, py);
      return true;
    case PointerUp:
      if (!HasCapture()) {
        SendCommand(nullptr, CommandPressCancelled, id, 0);
        return false;
      }
      // Capture and pressed state are cleared before the command goes out, so the receiver finds
      // the button at rest.
      app->ReleasePointerCapture();
      pressed = false;
      if (HitTest(px, py)) {
        SendCommand(nullptr, CommandClicked, id, 0);
        return true;
      }
      SendCommand(nullptr, CommandPressCancelled, id, 0);
      return false;
    default: return true;
  }
}

void Button::GetSize(int& width, int& height) const {
  width = GetPreferredWidth();
  height = GetPreferredHeight();
}

bool Button::HitTest(int px, int py) const {
  if (!growHit) return Widget::HitTest(px, py);
  // Both edges count, so x = 100 and w = 40 accept px from 95 to 145.
  return px >= x - kHitGrowth && px <= x + w + kHitGrowth && py >= y - kHitGrowth &&
         py <= y + h + kHitGrowth;
}

int Button::GetPreferredWidth() const {
  BitmapFont* font = ButtonFont();
  int textW = font ? font->TextWidth(GetText()) : 0;
  return std::max(textW, image ? image->Width() : 0);
}

int Button::GetPreferredHeight() const {
  BitmapFont* font = ButtonFont();
  int lineH = font ? font->LineHeight() + 2 : 2;
  return std::max(lineH, image ? image->Height() : 0);
}

void Button::SetText(const char* caption) {
  // The old caption goes first, so the argument must not point into it.
  delete text;
  text = caption ? new (std::nothrow) String(caption) : nullptr;
}

String Button::GetText() const { return text ? *text : String(" "); }

void Button::SetImage(Surface* picture) {
  // Setting the picture already held must do nothing: the delete below would free the one being
  // kept.
  if (picture == image) return;
  delete image;
  image = picture;
}

// A fade starts from its full end, whatever the value was: fading out at -100 jumps to 0 first.
// FadeGone leaves the value alone.
void Button::SetFadeState(int state) {
  fadeState = state;
  if (state == FadeIn) fadeValue = -255;
  else if (state == FadeShown || state == FadeOut) fadeValue = 0;
}

BitmapFont* Button::ButtonFont() const { return bigStyle ? BigFontOf(this) : SmallFontOf(this); }

Button* CreateButton(int id, Widget* parent, const char* imageName, const char* alphaName,
                     const char* text, int alignment, int style) {
  EngineApp* app = parent ? parent->GetApp() : nullptr;
  if (!app) return nullptr;
  Surface* picture = app->NewSurface();
  if (!picture) return nullptr;
  GameApp* game = GameOf(parent);
  String folder = game ? game->ButtonImagesFolder() : String();
  if ((imageName && !DecodeJpeg(app, folder + String(imageName), picture)) ||
      (alphaName && !DecodeJpegAlpha(app, folder + String(alphaName), picture))) {
    delete picture;
    return nullptr;
  }
  Button* button = new (std::nothrow) Button(nullptr, alignment);
  if (!button) {
    delete picture;
    return nullptr;
  }
  button->bigStyle = style != 0;
  if (button->bigStyle) {
    button->textColour[0] = kMenuTextRed;
    button->textColour[1] = kMenuTextGreen;
    button->textColour[2] = kMenuTextBlue;
  }
  button->SetParentOnly(parent);
  button->SetApp(app);
  if (!button->Create()) {
    // The button does not hold the picture until SetImage, so both are deleted here; after that
    // call its destructor would free the picture too.
    delete picture;
    delete button;
    return nullptr;
  }
  button->id = id;
  button->SetImage(picture);
  if (text) button->SetText(text);
  return button;
}
