/*
 * Sets the code page that WideToText uses for window titles.
 */
#include "app/globals.h"

std::int32_t DefaultCodePage = 0;

int InitGlobals() {
    DefaultCodePage = 936;
    return 0;
}
