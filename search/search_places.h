#pragma once
// The place search: the point chosen on the map, one request to the place-around service, one row
// per place found appended to the result list.

#include "platform/core/text.h"

class RegexMatcher;

// "按钮1" clicked, or Enter released in "编辑框1".
void SearchPlaces();
// "编辑框1" key released: Enter (13) searches, with or without Shift or Ctrl.
void OnKeywordKeyUp(int keyCode, int shiftState);

// One row of "超级列表框1" per place in the answer, in the answer's order.
void AppendPlaceRows(RegexMatcher& matcher, const Text& answer);
