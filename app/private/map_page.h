#pragma once
// Where the map page is: LOXTRA_MAP_PAGE, else ditu.html next to the program.

#include "platform/core/text.h"

Text MapPage();
