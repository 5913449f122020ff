// Widgets that record what reaches them, and an application to hang them on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/EngineApp.h"
#include "tests/support/StubApp.h"
#include "engine/framework/Widget.h"

// The real application with the game's pure operations filled trivially.
class TestApp : public StubApp {
 public:
  TestApp() { SetApp(this); }


  struct Command {
    Widget* sender;
    int code;
    intptr_t id;
    intptr_t arg;
  };
  intptr_t OnCommand(Widget* sender, int code, intptr_t id, intptr_t arg) override {
    commands.push_back({sender, code, id, arg});
    return handler ? handler(sender, code, id, arg) : EngineApp::OnCommand(sender, code, id, arg);
  }

  std::vector<Command> commands;
  std::function<intptr_t(Widget*, int, intptr_t, intptr_t)> handler;
};

// A widget whose kind, button role and key answer are set by the test, and
// which counts what it receives. The log is shared so order can be checked.
class Probe : public Widget {
 public:
  Probe(Widget* parent, std::string name, std::vector<std::string>* log = nullptr)
      : Widget(parent), name(std::move(name)), log(log) {}
  ~Probe() override {
    if (deleted) *deleted = true;
  }

  int GetKind() const override { return kind; }
  bool IsButton() const override { return button; }
  int GetSoftKeyRole() const override { return softKeyRole; }

  void OnFocus() override {
    ++focusCalls;
    Note("focus");
  }
  void Draw() override {
    ++draws;
    drawnHighlighted = IsHighlighted();
    Note("draw");
    Widget::Draw();
  }
  bool OnKey(int key, int down) override {
    keys.push_back({key, down});
    Note("key");
    return keyAnswer;
  }
  bool OnPointer(int px, int py, int kind) override {
    ++pointers;
    Note("pointer");
    return Widget::OnPointer(px, py, kind);
  }
  // A focus group answers as told, standing in for its own children.
  bool FocusNext(int key) override {
    if (kind != KindFocusGroup) return Widget::FocusNext(key);
    ++innerMoves;
    return innerMoveAnswer;
  }

  void Note(const char* what) {
    if (log) log->push_back(name + ":" + what);
  }

  struct Key {
    int key;
    int down;
  };

  std::string name;
  std::vector<std::string>* log;
  int kind = KindPlain;
  bool button = false;
  int softKeyRole = 0;
  bool keyAnswer = true;
  bool innerMoveAnswer = false;
  int focusCalls = 0;
  int draws = 0;
  bool drawnHighlighted = false;
  int pointers = 0;
  int innerMoves = 0;
  std::vector<Key> keys;
  bool* deleted = nullptr;
};
