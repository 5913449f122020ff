// The base of everything shown or taking input: the application (the root),
// every screen, dialog and control. A widget is a tree node with a parent, an
// ordered child list (drawing order; hit-testing runs the other way) and one
// focused child, a rectangle in back-buffer coordinates and a few flags.
//
// Keys travel down the focus chain, pointer events go to the top-most child
// hit, commands climb from the sender to the root until someone answers.
//
// Ownership: the base never deletes its children; whoever creates a child
// deletes it. Delete widgets through Destroy() (or SafeDestroy), not with a
// bare delete: a screen is often deleted by the command handler that its own
// button called, and Destroy keeps the object alive until the outermost
// dispatch on the stack has returned. A widget removes itself from its
// parent's list when it is finally deleted.
#pragma once

#include <cstdint>

#include "engine/base/PtrArray.h"
#include "engine/framework/WidgetCodes.h"

class EngineApp;

class Widget {
 public:
  // With a parent the widget joins its children and takes its focus, so the
  // newest child holds the focus. app falls back to the parent's.
  explicit Widget(Widget* parent = nullptr, EngineApp* app = nullptr);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Virtual operations in their fixed order; the destructor comes first.
  virtual ~Widget();
  virtual bool Create();
  virtual int GetKind() const;
  virtual Widget* GetSelf();
  virtual void Update();
  // Draws the visible children in order; a highlighted or modal widget draws
  // them highlighted for this frame only.
  virtual void Draw();
  virtual void Show();
  // Drops the parent's focus when it is this widget; children are untouched.
  virtual void Hide();
  // Hide, then leave the parent (the widget is not deleted).
  virtual void Close();
  virtual bool OnKey(int key, int down);
  // The top-most visible child hit takes the focus and the event; a modal
  // child swallows events outside itself.
  virtual bool OnPointer(int x, int y, int kind);
  virtual bool OnPointerEx(int x, int y, int a, int b);
  virtual bool AddChild(Widget* child);
  virtual void RemoveChildAt(int index);
  virtual void RemoveChild(Widget* child);
  virtual Widget* GetChild(int index) const;
  // A non-null child gets OnFocus.
  virtual void SetFocus(Widget* child);
  virtual void OnFocus();
  virtual Widget* GetFocus() const;
  virtual void SetRect(int x, int y, int w, int h);
  virtual void GetRect(int& x, int& y, int& w, int& h) const;
  virtual void GetSize(int& w, int& h) const;
  // Both edges included: x <= px <= x + w.
  virtual bool HitTest(int x, int y) const;
  virtual bool FocusNext(int key);
  virtual bool FocusPrevious(int key);
  // To the target, else to the parent; 0 when there is neither.
  virtual intptr_t SendCommand(Widget* target, int code, intptr_t id, intptr_t arg);
  // Passes the command up unchanged; the root answers 0.
  virtual intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg);
  virtual void SetModal(bool on);
  virtual bool IsModal() const;
  virtual bool IsVisible() const;
  virtual bool IsEnabled() const;
  virtual bool IsButton() const;
  virtual int GetSoftKeyRole() const;
  virtual int SpareQuery() const;
  virtual void SetHighlight(bool on);
  virtual bool IsHighlighted() const;
  virtual void SetRefMode(int mode);
  virtual int ReleaseRef();

  // Deletes the widget, or while a dispatch is running detaches it at once and
  // deletes it when the outermost dispatch returns. Only for widgets made with
  // new; members and locals are left to their owner's scope.
  void Destroy();

  // The key handling of dialogs: a modal child first, then a focused slider,
  // arrow focus movement, the soft keys, and last the focus chain.
  bool NavigateDialog(int key, int down);
  // The top-most modal visible child, or null.
  Widget* FindModalChild() const;
  // The first button child whose soft-key role is role (1 or 2), or null.
  Widget* FindSoftKeyChild(int role) const;
  bool HasChild(const Widget* widget) const;
  void SetPendingCommand(Widget* target, int code, intptr_t id, intptr_t arg);
  // Sends the stored command when its code is not 0.
  intptr_t SendPendingCommand();
  // Scales every RGB565 pixel of a 16-bit back buffer by factor / 256.
  void DimBackBuffer(int factor);

  Widget* GetParent() const { return parent; }
  EngineApp* GetApp() const { return app; }
  void SetApp(EngineApp* application) { app = application; }
  int GetChildCount() const { return children.Count(); }
  int GetSoftKeyRole1() const { return softKeyRole1; }
  int GetSoftKeyRole2() const { return softKeyRole2; }
  void SetSoftKeyRoles(int role1, int role2) {
    softKeyRole1 = role1;
    softKeyRole2 = role2;
  }
  int GetRefMode() const { return refMode; }
  int GetRefCount() const { return refCount; }

  // Whether a key, pointer or command dispatch is on the stack.
  static bool IsDispatching();
  // Widgets destroyed during the current dispatch, not yet deleted.
  static int PendingDeletionCount();

 protected:
  Widget* parent = nullptr;
  Widget* focus = nullptr;
  WidgetList children{1};
  EngineApp* app = nullptr;
  bool visible = true;
  bool modal = false;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool highlight = false;
  int softKeyRole1 = 1;
  int softKeyRole2 = 2;
  int refMode = 0;
  int refCount = 0;
  Widget* pendingTarget = nullptr;
  int pendingCode = 0;
  intptr_t pendingId = 0;
  intptr_t pendingArg = 0;

 private:
  bool FindPointerTarget(int px, int py, Widget*& target);
  bool MoveFocus(int key, int step);
  void Detach();
};

// Marks a dispatch in progress. The root's entry points (key, character,
// pointer, frame update) hold one for their whole run, so a widget destroyed
// anywhere below stays valid until they return; when the outermost guard ends,
// the widgets destroyed meanwhile are deleted.
class DispatchGuard {
 public:
  DispatchGuard();
  ~DispatchGuard();
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;
};

// Destroys an owned widget and clears the owner's pointer.
template <class T>
void SafeDestroy(T*& widget) {
  if (widget) widget->Destroy();
  widget = nullptr;
}
