#pragma once
// Percent-encoding of a text for a URL, by the script engine's encodeURI or encodeURIComponent.

#include "platform/core/text.h"

// variant 1: encodeURIComponent; anything else: encodeURI. The empty text when the script fails.
Text UrlEncode(Text& text, int variant = 0);
