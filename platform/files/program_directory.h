#pragma once
// The directory the running program was started from.

#include "platform/core/text.h"

// The directory of the running program, without a trailing "/".
Text GetProgramDirectory();
