/*
 * Defines the marker bytes, without the literal's closing zero, and the name they are saved under.
 */
#include "app/private/engine_library.h"

namespace {
constexpr char kMarker[] = "Loxtra browser engine: Qt WebEngine, linked into the program.\n";
}

const ByteSet EngineLibrary(kMarker, kMarker + sizeof kMarker - 1);
const char* const kEngineFileName = "/miniblink_4949_x32.dll";
