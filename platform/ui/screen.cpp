/*
 * Reads the primary screen afresh on each call; with no screen, width and height are both 0.
 */
#include "platform/ui/screen.h"

#include <QGuiApplication>
#include <QScreen>

QRect ScreenGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 0, 0);
}

int GetScreenWidth() {
    return ScreenGeometry().width();
}

int GetScreenHeight() {
    return ScreenGeometry().height();
}
