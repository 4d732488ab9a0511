#pragma once
// What the browser engine needs of the process before the application object is made.

// Sets the engine's flags (no GPU; no sandbox when run as root) and shared GL contexts.
void PrepareBrowserEngine();
