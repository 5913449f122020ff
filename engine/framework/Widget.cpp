/*
 * Implements the widget tree: parents keep lists of children, draw them in order, and pass keys to
 * the focused child and pointer events to the hit one. Commands travel the other way, from a
 * widget up through its parents. Handlers may destroy widgets while events are under way, so each
 * dispatching method holds a DispatchGuard, and Destroy then only detaches the widget and queues
 * it. The outermost guard deletes the queue when it ends. The depth counter and the queue are
 * shared by all widgets.
 */
#include "engine/framework/Widget.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Surface.h"

namespace {

// Main thread only, like the whole widget tree.
int g_dispatchDepth = 0;
// Widgets already out of the tree that wait for the outermost dispatch to end.
std::vector<Widget*> g_pendingDeletes;

// Called by the destructor, so a queued widget that is deleted directly is not deleted a second
// time.
void ForgetPendingDelete(Widget* widget) {
  auto it = std::find(g_pendingDeletes.begin(), g_pendingDeletes.end(), widget);
  if (it != g_pendingDeletes.end()) g_pendingDeletes.erase(it);
}

void FlushPendingDeletes() {
  // Destructors may destroy further widgets or dispatch again; taking each
  // entry off before deleting it keeps the queue consistent through that.
  while (!g_pendingDeletes.empty()) {
    Widget* widget = g_pendingDeletes.back();
    g_pendingDeletes.pop_back();
    delete widget;
  }
}

// MoveFocus passes over these widgets when it looks for a resting place.
bool IsFocusSkipped(const Widget* widget) {
  int kind = widget->GetKind();
  return kind == KindFocusSkipped || kind == KindListBox || !widget->IsVisible();
}

}  // namespace

DispatchGuard::DispatchGuard() { ++g_dispatchDepth; }

DispatchGuard::~DispatchGuard() {
  // Nested dispatches only lower the depth. It is already 0 during the flush, so a Destroy called
  // from a destructor deletes at once.
  if (--g_dispatchDepth == 0) FlushPendingDeletes();
}

bool Widget::IsDispatching() { return g_dispatchDepth > 0; }

int Widget::PendingDeletionCount() { return static_cast<int>(g_pendingDeletes.size()); }

Widget::Widget(Widget* parentWidget, EngineApp* application)
    : parent(parentWidget), app(application), pendingTarget(parentWidget) {
  if (!app && parent) app = parent->app;
  // The newest child takes the focus. As construction is still under way, OnFocus runs in the
  // Widget version, not in a derived override.
  if (parent && parent->AddChild(this)) parent->SetFocus(this);
}

Widget::~Widget() {
  // The root's app points at itself, whose own part is already gone here.
  if (app && static_cast<Widget*>(app) != this && app->GetPointerCapture() == this) {
    app->ReleasePointerCapture();
  }
  // From here on nothing may keep a pointer to this widget: the queue, the parent's list and the
  // parent's focus are all cleared, the last two by RemoveChild.
  ForgetPendingDelete(this);
  if (parent) parent->RemoveChild(this);
  // Children that their owner has not deleted must not reach back into us.
  for (int i = 0; i < children.Count(); ++i) {
    Widget* child = children.Get(i);
    if (!child) continue;
    if (child->parent == this) child->parent = nullptr;
    if (child->pendingTarget == this) child->pendingTarget = nullptr;
  }
}

// Outside a dispatch the object is gone when this returns, so the caller must not touch it again.
void Widget::Destroy() {
  if (!IsDispatching()) {
    delete this;
    return;
  }
  // A second Destroy in the same dispatch changes nothing; queueing twice would delete twice.
  if (std::find(g_pendingDeletes.begin(), g_pendingDeletes.end(), this) !=
      g_pendingDeletes.end()) {
    return;
  }
  // Out of the tree now, so the rest of the dispatch and the next frame see
  // exactly what an immediate delete would have left.
  Detach();
  g_pendingDeletes.push_back(this);
}

void Widget::Detach() {
  if (app && static_cast<Widget*>(app) != this && app->GetPointerCapture() == this) {
    app->ReleasePointerCapture();
  }
  // Handlers still running on this widget find it invisible, so its key and pointer methods take
  // nothing more.
  visible = false;
  if (parent) {
    if (parent->focus == this) parent->focus = nullptr;
    parent->RemoveChild(this);
    parent = nullptr;
  }
}

bool Widget::Create() { return true; }

int Widget::GetKind() const { return KindPlain; }

Widget* Widget::GetSelf() { return this; }

void Widget::Update() {}

// Later children are painted over earlier ones, which is why FindPointerTarget searches from the
// end.
void Widget::Draw() {
  if (!visible) return;
  bool passHighlight = highlight || modal;
  for (int i = 0; i < children.Count(); ++i) {
    Widget* child = children.Get(i);
    if (!child) continue;
    // The parent's highlight is lent to the child for this drawing only, then its own state
    // returns.
    bool remembered = child->IsHighlighted();
    if (passHighlight) child->SetHighlight(true);
    if (child->IsVisible()) child->Draw();
    if (passHighlight) child->SetHighlight(remembered);
  }
}

// Shows the whole subtree, including children that were hidden one by one, whereas Hide changes
// only the widget itself.
void Widget::Show() {
  visible = true;
  for (int i = 0; i < children.Count(); ++i) {
    if (Widget* child = children.Get(i)) child->Show();
  }
}

void Widget::Hide() {
  visible = false;
  if (parent && parent->focus == this) parent->focus = nullptr;
}

// Takes the widget out of the tree without deleting it; its owner still has to.
void Widget::Close() {
  Hide();
  if (parent) {
    parent->RemoveChild(this);
    parent = nullptr;
  }
}

bool Widget::OnKey(int key, int down) {
  DispatchGuard guard;
  if (!visible || !focus) return false;
  // Each level passes the key to its own focus, so it travels down the chain of focused widgets
  // until one handles it.
  return focus->OnKey(key, down);
}

// The top-most visible child under the point takes the focus; a modal child
// that is not hit swallows the event. Answers whether the event was taken and
// leaves the hit child (or null) in target.
bool Widget::FindPointerTarget(int px, int py, Widget*& target) {
  target = nullptr;
  if (!visible) return false;
  for (int i = children.Count() - 1; i >= 0; --i) {
    Widget* child = children.Get(i);
    if (!child) continue;
    if (child->IsVisible() && child->HitTest(px, py)) {
      // Set directly, so a pointer hit does not run OnFocus as SetFocus would.
      focus = child;
      target = child;
      return true;
    }
    if (child->IsModal()) return true;
  }
  return false;
}

bool Widget::OnPointer(int px, int py, int kind) {
  DispatchGuard guard;
  Widget* target;
  if (!FindPointerTarget(px, py, target)) return false;
  // The child's answer is dropped: a hit counts as taken even if the child does nothing with it.
  if (target) target->OnPointer(px, py, kind);
  return true;
}

bool Widget::OnPointerEx(int px, int py, int a, int b) {
  DispatchGuard guard;
  Widget* target;
  if (!FindPointerTarget(px, py, target)) return false;
  if (target) target->OnPointerEx(px, py, a, b);
  return true;
}

// Only the list changes; the child's parent pointer is left to the caller.
bool Widget::AddChild(Widget* child) { return children.Append(child); }

void Widget::RemoveChildAt(int index) {
  if (index < 0 || index >= children.Count()) return;
  // Must come before the removal, after which the index no longer names this child.
  if (focus == children.Get(index)) focus = nullptr;
  children.RemoveAt(index);
}

void Widget::RemoveChild(Widget* child) {
  int index = children.IndexOf(child);
  if (index >= 0) RemoveChildAt(index);
}

Widget* Widget::GetChild(int index) const { return children.Get(index); }

void Widget::SetFocus(Widget* child) {
  focus = child;
  if (child) child->OnFocus();
}

void Widget::OnFocus() {}

Widget* Widget::GetFocus() const { return focus; }

void Widget::SetRect(int left, int top, int width, int height) {
  x = left;
  y = top;
  w = width;
  h = height;
}

void Widget::GetRect(int& left, int& top, int& width, int& height) const {
  left = x;
  top = y;
  width = w;
  height = h;
}

void Widget::GetSize(int& width, int& height) const {
  width = w;
  height = h;
}

// Points are passed down unchanged, so all rectangles share one coordinate system and are not
// relative to the parent.
bool Widget::HitTest(int px, int py) const { return PointInRect(px, py, Rect{x, y, w, h}); }

bool Widget::MoveFocus(int key, int step) {
  if (!focus) {
    if (children.Count() == 0) return true;
    focus = children.Get(0);
  }
  // A focus group moves within itself first; the focus goes on to a sibling only when the group
  // reports that it cannot move.
  if (focus && focus->GetKind() == KindFocusGroup) {
    bool moved = step > 0 ? focus->FocusNext(key) : focus->FocusPrevious(key);
    if (moved) return true;
  }
  int count = children.Count();
  if (!focus || count <= 1) return false;
  int index = children.IndexOf(focus);
  if (index < 0) return false;
  // One full round at most: a dialog of hidden children or list boxes must
  // not spin; the focus then rests where the round ended.
  for (int visited = 0; visited < count; ++visited) {
    // Adding count keeps the result from going negative: from index 0 with step -1 and 3 children,
    // (0 - 1 + 3) % 3 gives 2.
    index = (index + step + count) % count;
    Widget* candidate = children.Get(index);
    focus = candidate;
    if (!candidate) continue;
    candidate->OnFocus();
    if (!IsFocusSkipped(candidate)) return true;
  }
  return false;
}

bool Widget::FocusNext(int key) { return MoveFocus(key, 1); }

bool Widget::FocusPrevious(int key) { return MoveFocus(key, -1); }

intptr_t Widget::SendCommand(Widget* target, int code, intptr_t id, intptr_t arg) {
  DispatchGuard guard;
  // Null means the parent; a root without a target has no receiver and answers 0.
  Widget* receiver = target ? target : parent;
  if (!receiver) return 0;
  return receiver->OnCommand(this, code, id, arg);
}

intptr_t Widget::OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) {
  DispatchGuard guard;
  if (!parent) return 0;
  // The original sender is passed along unchanged, so an ancestor that handles the command knows
  // where it began.
  return parent->OnCommand(sender, code, id, arg);
}

void Widget::SetModal(bool on) { modal = on; }

bool Widget::IsModal() const { return modal; }

bool Widget::IsVisible() const { return visible; }

bool Widget::IsEnabled() const { return true; }

bool Widget::IsButton() const { return false; }

int Widget::GetSoftKeyRole() const { return 0; }

int Widget::SpareQuery() const { return 0; }

void Widget::SetHighlight(bool on) { highlight = on; }

bool Widget::IsHighlighted() const { return highlight; }

void Widget::SetRefMode(int mode) {
  refMode = mode;
  refCount = mode != 0 ? 1 : 0;
}

// Mode 1 falls back to mode 0 when the count runs out; mode 2 stays in force with the count
// resting at 0. Neither deletes the widget.
int Widget::ReleaseRef() {
  if (refMode == 1) {
    if (--refCount <= 0) SetRefMode(0);
  } else if (refMode == 2) {
    if (refCount > 0) --refCount;
  }
  return 0;
}

Widget* Widget::FindModalChild() const {
  for (int i = children.Count() - 1; i >= 0; --i) {
    Widget* child = children.Get(i);
    if (child && child->IsModal() && child->IsVisible()) return child;
  }
  return nullptr;
}

Widget* Widget::FindSoftKeyChild(int role) const {
  // Role 0 is what widgets answer by default, so searching for it would match ordinary buttons.
  if (role != 1 && role != 2) return nullptr;
  for (int i = 0; i < children.Count(); ++i) {
    Widget* child = children.Get(i);
    if (child && child->IsButton() && child->GetSoftKeyRole() == role) return child;
  }
  return nullptr;
}

bool Widget::HasChild(const Widget* widget) const {
  return widget != nullptr && children.IndexOf(widget) >= 0;
}

// Tries the receivers in a fixed order: an open modal child, a focused slider, focus movement, a
// soft key button, and last the plain focus path.
bool Widget::NavigateDialog(int key, int down) {
  DispatchGuard guard;
  if (Widget* modalChild = FindModalChild()) return modalChild->OnKey(key, down);

  // Ahead of the arrow handling, so that a slider can use the arrows to change its value.
  if (focus && focus->GetKind() == KindSlider && focus->OnKey(key, down)) return true;

  if (down == 1) {
    if ((key == KeyDown || key == KeyRight) && FocusNext(key)) return true;
    if ((key == KeyUp || key == KeyLeft) && FocusPrevious(key)) return true;
  }

  Widget* target = nullptr;
  // In a dialog of just a soft key button and a list box or text view, Action goes to the button
  // although the other child may have the focus.
  if (key == KeyAction && children.Count() <= 2) {
    Widget* softKey = FindSoftKeyChild(softKeyRole1);
    if (softKey && children.Count() == 2) {
      Widget* other = children.Get(0) == softKey ? children.Get(1) : children.Get(0);
      int kind = other ? other->GetKind() : KindPlain;
      if (kind == KindListBox || kind == KindTextView) target = softKey;
    }
  }
  // A soft key pressed on the device overrides the choice above, even with null when the dialog
  // has no such button.
  if (app) {
    if (app->lastVirtualKey == kVirtualKeySoftKey1) target = FindSoftKeyChild(softKeyRole1);
    else if (app->lastVirtualKey == kVirtualKeySoftKey2) target = FindSoftKeyChild(softKeyRole2);
  }

  if (target) {
    // While Action is blocked the press is swallowed, and the release lifts the blocks so that the
    // next press works.
    if (app && app->IsKeyBlocked(KeyAction)) {
      if (down == 0) app->ClearKeyBlocks();
      return true;
    }
    focus = target;
    if (target->OnKey(KeyAction, down)) return true;
  }
  return Widget::OnKey(key, down);
}

void Widget::SetPendingCommand(Widget* target, int code, intptr_t id, intptr_t arg) {
  pendingTarget = target;
  pendingCode = code;
  pendingId = id;
  pendingArg = arg;
}

intptr_t Widget::SendPendingCommand() {
  // Code 0 means nothing is stored. The command is kept after sending, so another call sends it
  // again.
  if (pendingCode == 0) return 0;
  return SendCommand(pendingTarget, pendingCode, pendingId, pendingArg);
}

void Widget::DimBackBuffer(int factor) {
  if (!app || !app->backBuffer) return;
  Surface* buffer = app->backBuffer;
  if (buffer->BitsPerPixel() != 16) return;
  auto* pixels = reinterpret_cast<uint16_t*>(buffer->Pixels());
  if (!pixels) return;
  // At most 256, so no channel can grow into its neighbour's bits.
  factor = std::clamp(factor, 0, 256);
  size_t total = static_cast<size_t>(std::max(buffer->BufferWidth(), 0)) *
                 static_cast<size_t>(std::max(buffer->BufferHeight(), 0));
  for (size_t i = 0; i < total; ++i) {
    uint32_t p = pixels[i];
    // Works on 5-6-5 pixels, each channel scaled by factor / 256: full red 31 with factor 128
    // gives 31 * 128 >> 8 = 15, and factor 256 leaves it at 31.
    uint32_t r = ((p >> 11) & 0x1F) * factor >> 8;
    uint32_t g = ((p >> 5) & 0x3F) * factor >> 8;
    uint32_t b = (p & 0x1F) * factor >> 8;
    pixels[i] = static_cast<uint16_t>(r << 11 | g << 5 | b);
  }
}
