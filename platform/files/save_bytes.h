#pragma once
// Whole-file writes.

#include "platform/core/text.h"

// Creates the file or cuts an existing one to zero length, writes the bytes and closes it.
bool SaveBytesToFile(const Text& path, const ByteSet& bytes);
