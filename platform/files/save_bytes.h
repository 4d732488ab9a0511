#pragma once
// The program's directory and whole-file writes.

#include "platform/core/text.h"

// The directory of the running program, without a trailing "/".
Text GetProgramDirectory();

// Creates the file or cuts an existing one to zero length, writes the bytes and closes it.
bool SaveBytesToFile(const Text& path, const ByteSet& bytes);
