#pragma once
// The export command of the main window.

// The click handler of "按钮2": saves the rows of the result list as the .xls file the user picks
// in the save dialog, and says so; an empty list is only reported.
void OnExportClicked();
