#pragma once
// A report list's column as the window templates give it.

#include "platform/core/text.h"

enum class ColumnAlign { Left, Right, Center };

struct ColumnTemplate {
    Text header;
    int width = 0;
    ColumnAlign align = ColumnAlign::Left;
};
