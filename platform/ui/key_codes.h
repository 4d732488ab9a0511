#pragma once
// Virtual-key codes as handlers see them.

// The code of a Qt key; 0 for a key a handler cannot ask for.
int VirtualKeyCode(int qtKey);
