#pragma once
// The place-around service: where it is, the key it wants, and how its answer is read.

#include "platform/core/text.h"

// Scheme and host: LOXTRA_PLACE_SERVICE, else the service's own HTTPS address.
Text PlaceServiceAddress();
// Takes LOXTRA_PLACE_KEY into the program and out of the environment, so that no process started
// later (the browser's) inherits it. Run once at start, before the browser starts.
void KeepPlaceServiceKey();
// The key KeepPlaceServiceKey took; empty when none was set (the service then refuses the
// request). Never printed, logged or shown.
Text PlaceServiceKey();

// Run in the map page; its value is the chosen point.
extern const char* const LocationScript;
// Reads one place per match. Groups: 1 name, 2 type, 4 address, 6 tel, 7 pname, 8 cityname,
// 9 adname; 3 and 5 are what stands after "typecode" and "location".
extern const Text PlacePattern;
