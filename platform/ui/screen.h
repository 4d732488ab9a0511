#pragma once
// The primary screen, where windows are centred.

#include <QRect>

// Empty when there is no screen.
QRect ScreenGeometry();
int GetScreenWidth();
int GetScreenHeight();
