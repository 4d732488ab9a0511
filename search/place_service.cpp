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

// One match per place, from its "name" key to its "adname" value. Each key read is followed by its
// quoted value (escapes kept as they stand), or by no group at all when the value is no string ([]
// for unknown, a number, an object; white space before a value matches nothing, as the service
// writes none). Between the keys read the pattern steps over whole strings and whole nested
// objects, so it takes each key's first occurrence in the place's own object and stops at the
// brace that closes the place: no match reaches into another place, and one that cannot be
// completed fails within its own place. Plain characters go in runs, and every repetition steps
// over a string, an escape or an object, never a single character: the engine's stack does not
// grow with the length of a value, and the work grows linearly with the answer.
namespace {

// Objects nested deeper than this between the keys read keep a place from matching; the
// service nests one level there. Each level adds some 450 characters to the pattern.
constexpr int kNestingDepth = 2;

const Text kStringBody = R"re([^"\\]*(?:\\[\s\S][^"\\]*)*)re";
// What stands between strings and objects: commas, colons, numbers, brackets.
const Text kPlain = R"re([^"{}]*)re";

Text QuotedString() {
    return ConcatTexts("\"", kStringBody, "\"");
}

// An object holding objects to `depth` levels, skipped whole.
Text NestedObject(int depth) {
    Text item = depth > 1 ? ConcatTexts("(?:", QuotedString(), "|", NestedObject(depth - 1), ")")
                          : QuotedString();
    return ConcatTexts(R"re(\{)re", kPlain, "(?:", item, kPlain, R"re()*\})re");
}

// The text up to `next` (a key in quotes, with its colon where the pattern writes one) in the
// same object; a "name" key there would begin another place, so it ends the gap as well.
Text Gap(const Text& next) {
    Text string = ConcatTexts("\"(?!", next.substr(1), R"re(|name":))re", kStringBody, "\"");
    return ConcatTexts(kPlain, "(?:(?:", string, "|", NestedObject(kNestingDepth), ")", kPlain,
                       ")*");
}

Text Key(const char* name) {
    return ConcatTexts("\"", name, "\":");
}

// The value of a key read, or nothing when it is no string.
Text Value() {
    return ConcatTexts(R"re((?:"()re", kStringBody, R"re()"|(?![\s"])))re");
}

Text BuildPlacePattern() {
    const Text typecode = "\"typecode\"";
    const Text location = "\"location\"";
    return ConcatTexts(Key("name"), Value(), Gap(Key("type")),      //
                       Key("type"), Value(), Gap(typecode),         //
                       typecode, "(", Gap(Key("address")), ")",     //
                       Key("address"), Value(), Gap(location),      //
                       location, "(", Gap(Key("tel")), ")",         //
                       Key("tel"), Value(), Gap(Key("pname")),      //
                       Key("pname"), Value(), Gap(Key("cityname")), //
                       Key("cityname"), Value(), Gap(Key("adname")), Key("adname"), Value());
}

} // namespace

const Text PlacePattern = BuildPlacePattern();
