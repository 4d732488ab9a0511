#pragma once
// Files by number: open, rewind, write lines, close.

#include <initializer_list>
#include <string_view>

#include "platform/core/text.h"

// Mode 4 creates the file, or cuts an existing one to length 0, for writing; no other mode is
// offered. The share mode denies nothing here (the file system has no share modes), whatever its
// value. Gives the file number (1 and up), or 0 when the file cannot be opened or the name is
// empty, and at once for a pipe that no program reads.
int FileOpen(const Text& name, int mode, int share);

// Puts the position at the start. False for a file number that is not open or a failed seek.
bool FileSeekStart(int fileNumber);

// Writes the text's bytes, then CR LF, with no translation. Writes are buffered: false once any
// write to this file has failed, so a failure may show at a later call or only at FileClose.
bool FileWriteLines(int fileNumber, std::string_view text);
// The same for a line given in pieces, written one after another.
bool FileWriteLines(int fileNumber, std::initializer_list<std::string_view> pieces);

// Writes what is buffered and closes the file. False when that or any earlier write failed, when
// the close failed, or for a file number that is not open; the number is free afterwards anyway.
bool FileClose(int fileNumber);
