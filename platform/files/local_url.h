#pragma once
// Addresses of local files, as the browser takes them.

#include "platform/core/text.h"

// The file: address of a local path: made from the path as a file URL, so that what would end or
// change an address ("#", "?", "%", spaces, characters beyond ASCII) is percent-encoded.
Text FileUrl(const Text& path);
