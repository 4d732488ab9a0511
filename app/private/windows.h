#pragma once
// The two windows' own handlers: start-up, the docking of MapWindow against MainWindow, and
// closing MapWindow together with MainWindow.

void OnMainWindowCreated();
void OnMapWindowCreated();
void OnMainWindowMoved();
// MapWindow goes too when it is still open.
void OnMainWindowDestroyed();
