#pragma once
// Start-up handlers of the two windows and the docking of MapWindow against MainWindow.

void OnMainWindowCreated();
void OnMapWindowCreated();
void OnMainWindowMoved();
