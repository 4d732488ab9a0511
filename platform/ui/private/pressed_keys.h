#pragma once
// The keys a control has seen go down. A control raises key-released only for a key whose press
// it received itself: a press that went to another window, a dialog or a message box (which may
// close on it and hand the focus back) raises nothing when its release lands in the control.

#include <QKeyEvent>
#include <set>

class PressedKeys {
  public:
    // Key repeat sends presses and releases while the key is held; only the real ones count.
    void Pressed(const QKeyEvent& event);
    // Whether the control saw this key go down; the key is then up again.
    bool Released(const QKeyEvent& event);
    // The focus has gone: the releases of the keys down now land elsewhere.
    void Clear() { down_.clear(); }

  private:
    std::set<int> down_;
};
