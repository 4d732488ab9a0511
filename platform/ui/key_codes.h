#pragma once
// Virtual-key codes and the shift state as handlers see them.

#include <Qt>

// The code of a Qt key; 0 for a key a handler cannot ask for.
int VirtualKeyCode(int qtKey);

// The Ctrl, Shift and Alt state as events carry it: 1, 2 and 4.
int ModifierState(Qt::KeyboardModifiers modifiers);
