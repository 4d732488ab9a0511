#pragma once
// The message loop of the program's windows.

// Runs until the program's last loaded window has been destroyed; gives the exit code (0).
int RunMessageLoop();
// Handles what waits in the queue, then returns.
void ProcessPendingEvents();
