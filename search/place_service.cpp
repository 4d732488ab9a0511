#include "search/place_service.h"

#include <cstdlib>

namespace {

Text Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? Text(value) : Text(fallback);
}

Text& KeptKey() {
    static Text key;
    return key;
}

} // namespace

Text PlaceServiceAddress() {
    return Setting("LOXTRA_PLACE_SERVICE", "https://restapi.amap.com");
}

void KeepPlaceServiceKey() {
    KeptKey() = Setting("LOXTRA_PLACE_KEY", "");
    unsetenv("LOXTRA_PLACE_KEY");
}

Text PlaceServiceKey() {
    return KeptKey();
}

const char* const LocationScript = R"(return document.getElementById("lnglat").value)";

// Each key read is followed by its quoted value (escapes kept as they stand), or by no group at
// all when the value is no string ([] for unknown, a number, an object; white space before a value
// matches nothing, as the service writes none). Between the keys read,
// anything may stand but the "name" key that begins the next place, so a place that lacks a key
// gives no row instead of borrowing from its neighbour.
namespace {

Text BuildPlacePattern() {
    const Text gap = R"re((?:[^"]|"(?!name":))*?)re";
    const Text value = R"re((?:"((?:[^"\\]|\\[\s\S])*)"|(?![\s"])))re";
    auto key = [](const char* name) { return ConcatTexts("\"", name, "\":"); };
    return ConcatTexts(key("name"), value, gap, key("type"), value, gap,      //
                       "\"typecode\"(", gap, ")", key("address"), value, gap, //
                       "\"location\"(", gap, ")", key("tel"), value, gap,     //
                       key("pname"), value, gap, key("cityname"), value, gap, key("adname"), value);
}

} // namespace

const Text PlacePattern = BuildPlacePattern();
