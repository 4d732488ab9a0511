#include "automation/regex_matcher.h"

#include "automation/private/com_initialize.h"

namespace {

constexpr const char* kProgId = "VBScript.RegExp";
// Lets a pattern carry double quotes where writing them is awkward.
constexpr const char* kQuoteEscape = "#引号";

} // namespace

RegexMatcher::RegexMatcher() {
    Init();
}

RegexMatcher::RegexMatcher(const RegexMatcher& source)
    : RegExp(source.RegExp.Copy()), Matches(source.Matches.Copy()), Subject(source.Subject.Copy()) {
    ComInitialize();
}

RegexMatcher::~RegexMatcher() {
    Finalize();
}

void RegexMatcher::Init() {
    ComInitialize();
}

// The objects go before COM is uninitialised.
void RegexMatcher::Finalize() {
    RegExp.Release();
    Matches.Release();
    Subject.Clear();
    ComUninitialize();
}

std::unique_ptr<RegexMatcher> RegexMatcher::Copy() const {
    return std::make_unique<RegexMatcher>(*this);
}

bool RegexMatcher::Execute(const Text& pattern, const Text& subject, bool caseSensitive,
                           bool multiline, bool global, bool quoteEscapes) {
    RegExp.Release();
    Matches.Release();
    // Every Execute works on an object of its own; when none can be made the calls below fail on
    // the empty one and Execute gives false.
    RegExp.Create(kProgId);
    RegExp.WriteProperty("IgnoreCase", Variant::Bool(!caseSensitive));
    RegExp.WriteProperty("Multiline", Variant::Bool(multiline));
    RegExp.WriteProperty("Global", Variant::Bool(global));
    RegExp.WriteProperty(
        "Pattern",
        Variant::FromText(quoteEscapes ? ReplaceSubText(pattern, kQuoteEscape, "\"") : pattern));
    Subject.Assign(subject);
    Matches = RegExp.CallObjectMethod("Execute", {Subject});
    return !Matches.IsEmpty();
}

void RegexMatcher::DoNothing() {}

Text RegexMatcher::Pattern() {
    if (RegExp.IsEmpty())
        return {};
    return RegExp.ReadTextProperty("Pattern");
}

Text RegexMatcher::Replace(const Text& replacement) {
    Variant value;
    value.Assign(replacement);
    Text replaced = RegExp.CallTextMethod("Replace", {Subject, value});
    value.Clear();
    return replaced;
}

int RegexMatcher::MatchCount() {
    return TruncateToInteger(Matches.ReadNumberProperty("Count"));
}

Text RegexMatcher::MatchText(int match, int* position) {
    ComObject found = Matches.ReadObjectProperty("Item", {Variant::Double(match - 1.0)});
    Variant value = found.ReadVariantProperty("Value");
    Text text = value.ToText();
    value.Clear();
    if (position)
        *position = PositionOf(text, found);
    found.Release();
    return text;
}

Text RegexMatcher::SubMatchText(int match, int group, int* position) {
    ComObject found = Matches.ReadObjectProperty("Item", {Variant::Double(match - 1.0)});
    ComObject groups = found.ReadObjectProperty("SubMatches");
    Variant value = groups.ReadVariantProperty("Item", {Variant::Double(group - 1.0)});
    Text text = value.ToText();
    value.Clear();
    // The search starts from the match, not from the group: no offset of the group is read.
    if (position)
        *position = PositionOf(text, found);
    found.Release();
    groups.Release();
    return text;
}

int RegexMatcher::SubMatchCount() {
    ComObject first = Matches.ReadObjectProperty("Item", {Variant::Int(0)});
    ComObject groups = first.ReadObjectProperty("SubMatches");
    first.Release();
    int count = TruncateToInteger(groups.ReadNumberProperty("Count"));
    groups.Release();
    return count;
}

// "FirstIndex" counts UTF-16 units from 0 and serves unchanged as the 1-based byte start of the
// search in the code-page-936 subject: the search begins one byte before the match, and one byte
// further back for every double-byte character before it, so it never begins after the match.
int RegexMatcher::PositionOf(const Text& text, ComObject& match) {
    Text subject = Subject.ToText();
    int firstIndex = TruncateToInteger(match.ReadNumberProperty("FirstIndex"));
    bool ignoreCase = RegExp.ReadBoolProperty("IgnoreCase");
    return FindTextPosition(subject, text, firstIndex, ignoreCase) - 1;
}
