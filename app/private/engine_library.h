#pragma once
// The browser engine file written next to the program at every start.

#include "platform/core/text.h"

// Our browser engine (Qt WebEngine) is linked into the program; the file the browser kit looks
// for carries only this marker.
extern const ByteSet EngineLibrary;
// Appended to the program's directory.
extern const char* const kEngineFileName;
