#pragma once
// The kit's look-up of its engine file beside the program.

#include "platform/core/text.h"

// The engine file names the kit accepts, in the order it looks for them.
extern const char* const kEngineFileNames[4];

// The first engine file found in the program's directory, empty when there is none.
Text FindEngineFile();
