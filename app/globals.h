#pragma once
// Program-wide values set once at start-up.

#include <cstdint>

// The code page window titles are converted into; 0 until InitGlobals runs.
extern std::int32_t DefaultCodePage;

// Runs once before the first window is loaded.
int InitGlobals();
