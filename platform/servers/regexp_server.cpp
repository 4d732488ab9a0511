/*
 * Gives scripts a regular-expression object whose pattern is compiled only when a search needs it.
 * A search turns its argument into a subject string, gets the compiled pattern and collects the
 * spans of the matches. Replace builds a new string from them, Test asks only whether there is
 * one, and Execute wraps them in objects. The collection, its matches and their groups are thin
 * views made on request over one shared result, so they stay usable after the RegExp object has
 * changed its pattern or is gone.
 */
#include "platform/servers/private/regexp_server.h"

#include <string>

#include "platform/com/automation_object.h"
#include "platform/servers/private/ecma_regex.h"

namespace {

MemberInfo Get(std::u16string name, int id, std::vector<ParamInfo> params = {}) {
    return MemberInfo{std::move(name), MemberKind::PropertyGet, id, std::move(params), false};
}
// The one parameter is the new value, which Invoke reads as args[0].
MemberInfo Put(std::u16string name, int id) {
    return MemberInfo{std::move(name), MemberKind::PropertyPut, id, {ParamInfo{}}, false};
}
MemberInfo Method(std::u16string name, int id, std::size_t params) {
    return MemberInfo{std::move(name), MemberKind::Method, id, std::vector<ParamInfo>(params),
                      false};
}

// What one "Execute" found; the collection, its matches and their groups share it.
struct MatchResults {
    // The spans in matches are offsets into this string, so the two must stay together.
    std::shared_ptr<const std::u16string> subject;
    std::vector<RegexMatch> matches;
};

// Collection indexes count from 0; one outside the collection raises, as the system's object does.
DispStatus IndexArgument(const std::vector<Variant>& args, std::size_t size, std::size_t& index) {
    int value = 0;
    if (DispStatus status = args[0].ToInt32(value); status != DispStatus::Ok)
        return status;
    // With size 3 the values 0 to 2 pass; with size 0 every value is refused. The caller's index
    // is written only on success.
    if (value < 0 || static_cast<std::size_t>(value) >= size)
        return DispStatus::Exception;
    index = static_cast<std::size_t>(value);
    return DispStatus::Ok;
}

// Cuts the span out as a string of its own. For a group, matched has to be tested first: the
// default offsets of an unmatched span would give an empty string, not the empty value.
Variant SpanText(const MatchResults& results, const RegexSpan& span) {
    return Variant::String(results.subject->substr(span.start, span.length));
}

// The groups of one match, found by its index in the shared results. The index must be valid;
// Match passes on the one that the collection has checked.
class SubMatches final : public AutomationObject {
  public:
    SubMatches(std::shared_ptr<const MatchResults> results, std::size_t match)
        : results_(std::move(results)), match_(match) {}

    const TypeInfo* TypeInformation() const override {
        static const TypeInfo info({Get(u"Count", 1), Get(u"Item", 2, {ParamInfo{}})});
        return &info;
    }

    DispStatus Invoke(int id, MemberKind, std::vector<Variant>& args, Variant& result) override {
        const RegexMatch& match = results_->matches[match_];
        // Entry 0 of a match is the whole text, so three entries mean two groups, and Item(0)
        // reads entry 1.
        std::size_t groups = match.size() - 1;
        if (id == 1) {
            result = Variant::Int(static_cast<int>(groups));
            return DispStatus::Ok;
        }
        std::size_t index = 0;
        if (DispStatus status = IndexArgument(args, groups, index); status != DispStatus::Ok)
            return status;
        // A group that took no part gives the empty value.
        const RegexSpan& span = match[index + 1];
        result = span.matched ? SpanText(*results_, span) : Variant();
        return DispStatus::Ok;
    }

  private:
    std::shared_ptr<const MatchResults> results_;
    std::size_t match_;
};

// One match, made anew on each Item call of the collection, so two reads of the same item give two
// objects over the same results.
class Match final : public AutomationObject {
  public:
    Match(std::shared_ptr<const MatchResults> results, std::size_t match)
        : results_(std::move(results)), match_(match) {}

    const TypeInfo* TypeInformation() const override {
        static const TypeInfo info(
            {Get(u"Value", 1), Get(u"FirstIndex", 2), Get(u"Length", 3), Get(u"SubMatches", 4)});
        return &info;
    }

    DispStatus Invoke(int id, MemberKind, std::vector<Variant>&, Variant& result) override {
        const RegexSpan& whole = results_->matches[match_][0];
        switch (id) {
        case 1:
            result = SpanText(*results_, whole);
            break;
        case 2:
            // Counts from 0 in UTF-16 units, so a character beyond U+FFFF before the match counts
            // as two.
            result = Variant::Int(static_cast<int>(whole.start));
            break;
        case 3:
            result = Variant::Int(static_cast<int>(whole.length));
            break;
        default:
            // SubMatches, the one id left of those declared above. The new object holds its own
            // share of the results and may outlive this Match.
            result = Variant::Object(std::make_shared<SubMatches>(results_, match_));
            break;
        }
        return DispStatus::Ok;
    }

  private:
    std::shared_ptr<const MatchResults> results_;
    std::size_t match_;
};

// What Execute returns. A search without matches gives a collection with Count 0, on which every
// Item call fails.
class MatchCollection final : public AutomationObject {
  public:
    explicit MatchCollection(std::shared_ptr<const MatchResults> results)
        : results_(std::move(results)) {}

    const TypeInfo* TypeInformation() const override {
        static const TypeInfo info({Get(u"Count", 1), Get(u"Item", 2, {ParamInfo{}})});
        return &info;
    }

    DispStatus Invoke(int id, MemberKind, std::vector<Variant>& args, Variant& result) override {
        if (id == 1) {
            result = Variant::Int(static_cast<int>(results_->matches.size()));
            return DispStatus::Ok;
        }
        std::size_t index = 0;
        if (DispStatus status = IndexArgument(args, results_->matches.size(), index);
            status != DispStatus::Ok)
            return status;
        result = Variant::Object(std::make_shared<Match>(results_, index));
        return DispStatus::Ok;
    }

  private:
    std::shared_ptr<const MatchResults> results_;
};

// "$" tokens of a replacement: $$, $&, $`, $', and $n / $nn for the groups that exist; any other
// "$" stands for itself.
void AppendReplacement(std::u16string& out, std::u16string_view replacement,
                       std::u16string_view subject, const RegexMatch& match) {
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : -1; };
    auto appendSpan = [&](const RegexSpan& span) {
        if (span.matched)
            out.append(subject.substr(span.start, span.length));
    };
    const std::size_t groups = match.size() - 1;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        char16_t c = replacement[i];
        // A $ at the very end has nothing after it to read and is copied; this test also keeps
        // replacement[i + 1] in range.
        if (c != u'$' || i + 1 == replacement.size()) {
            out.push_back(c);
            continue;
        }
        char16_t next = replacement[i + 1];
        if (next == u'$') {
            out.push_back(u'$');
            ++i;
        } else if (next == u'&') {
            appendSpan(match[0]);
            ++i;
        } else if (next == u'`') {
            out.append(subject.substr(0, match[0].start));
            ++i;
        } else if (next == u'\'') {
            out.append(subject.substr(match[0].start + match[0].length));
            ++i;
        } else if (int first = digit(next); first >= 0) {
            // Two digits win when that group exists, else one digit is tried: $12 is group 12 when
            // there are twelve groups, but group 1 followed by a plain 2 when there are three. $01
            // also means group 1.
            int second = i + 2 < replacement.size() ? digit(replacement[i + 2]) : -1;
            if (second >= 0 && first * 10 + second >= 1 &&
                static_cast<std::size_t>(first * 10 + second) <= groups) {
                appendSpan(match[first * 10 + second]);
                i += 2;
            } else if (first >= 1 && static_cast<std::size_t>(first) <= groups) {
                appendSpan(match[first]);
                ++i;
            } else {
                // Only the $ is written and i is not moved on, so the digit follows as plain text
                // on the next round: $0 comes out as $0.
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
}

// Setting a property does not compile anything, so a bad pattern is stored without complaint and
// shows up as an Exception from Execute, Replace or Test.
class RegExp final : public AutomationObject {
  public:
    const TypeInfo* TypeInformation() const override {
        static const TypeInfo info({
            Get(u"Pattern", Pattern),
            Put(u"Pattern", Pattern),
            Get(u"IgnoreCase", IgnoreCase),
            Put(u"IgnoreCase", IgnoreCase),
            Get(u"Global", Global),
            Put(u"Global", Global),
            Get(u"Multiline", Multiline),
            Put(u"Multiline", Multiline),
            Method(u"Execute", Execute, 1),
            Method(u"Replace", Replace, 2),
            Method(u"Test", Test, 1),
        });
        return &info;
    }

    DispStatus Invoke(int id, MemberKind kind, std::vector<Variant>& args,
                      Variant& result) override {
        switch (id) {
        case Pattern:
            // The put and the get share one id, so kind alone tells them apart.
            return kind == MemberKind::PropertyPut ? args[0].ToWide(pattern_)
                                                   : Read(result, pattern_);
        case IgnoreCase:
            return Flag(kind, args, result, ignoreCase_);
        case Global:
            return Flag(kind, args, result, global_);
        case Multiline:
            return Flag(kind, args, result, multiline_);
        case Execute:
            return RunExecute(args, result);
        case Replace:
            return RunReplace(args, result);
        case Test:
            return RunTest(args, result);
        }
        return DispStatus::MemberNotFound;
    }

  private:
    // These ids tie the declarations in TypeInformation to the cases in Invoke.
    enum Member { Pattern = 1, IgnoreCase, Global, Multiline, Execute, Replace, Test };

    static DispStatus Read(Variant& result, const std::u16string& value) {
        result = Variant::String(value);
        return DispStatus::Ok;
    }

    static DispStatus Flag(MemberKind kind, std::vector<Variant>& args, Variant& result,
                           bool& flag) {
        if (kind == MemberKind::PropertyPut)
            return args[0].ToBool(flag);
        result = Variant::Bool(flag);
        return DispStatus::Ok;
    }

    static DispStatus Subject(const Variant& arg, std::shared_ptr<const std::u16string>& subject) {
        // A string the Variant already shares is used without a copy; other values are converted
        // to text. The shared pointer keeps the subject alive for the views and spans that refer
        // to it. After a failed conversion subject is set all the same, so callers look at the
        // status first.
        if (auto shared = arg.SharedString()) {
            subject = std::move(shared);
            return DispStatus::Ok;
        }
        std::u16string units;
        DispStatus status = arg.ToWide(units);
        subject = std::make_shared<const std::u16string>(std::move(units));
        return status;
    }

    // The compiled pattern for the current settings; nullptr when the pattern does not compile.
    EcmaRegex* Compiled() {
        // Compiles again only when a setting differs from the one last compiled, so repeated
        // searches share one compiled pattern. global_ is not compared because it goes to FindAll
        // as an argument. After a failed compile compiled_ is null, so the next call tries again.
        // The pointer returned is valid until a later call recompiles.
        if (!compiled_ || compiledPattern_ != pattern_ || compiledIgnoreCase_ != ignoreCase_ ||
            compiledMultiline_ != multiline_) {
            compiled_ = EcmaRegex::Compile(pattern_, ignoreCase_, multiline_);
            compiledPattern_ = pattern_;
            compiledIgnoreCase_ = ignoreCase_;
            compiledMultiline_ = multiline_;
        }
        return compiled_.get();
    }

    // nullopt when the pattern does not compile or the search gives up.
    std::optional<std::vector<RegexMatch>> FindAll(std::u16string_view subject, bool global) {
        EcmaRegex* regex = Compiled();
        if (!regex)
            return std::nullopt;
        return regex->FindAll(subject, global);
    }

    DispStatus RunExecute(std::vector<Variant>& args, Variant& result) {
        auto results = std::make_shared<MatchResults>();
        if (DispStatus status = Subject(args[0], results->subject); status != DispStatus::Ok)
            return status;
        // A pattern that does not compile and a search that gives up fail alike.
        std::optional<std::vector<RegexMatch>> matches = FindAll(*results->subject, global_);
        if (!matches)
            return DispStatus::Exception;
        // Filled in before the collection is made, since from there on the results are shared as
        // const.
        results->matches = std::move(*matches);
        result = Variant::Object(std::make_shared<MatchCollection>(std::move(results)));
        return DispStatus::Ok;
    }

    DispStatus RunReplace(std::vector<Variant>& args, Variant& result) {
        std::shared_ptr<const std::u16string> subject;
        std::u16string replacement;
        if (DispStatus status = Subject(args[0], subject); status != DispStatus::Ok)
            return status;
        if (DispStatus status = args[1].ToWide(replacement); status != DispStatus::Ok)
            return status;
        std::optional<std::vector<RegexMatch>> matches = FindAll(*subject, global_);
        if (!matches)
            return DispStatus::Exception;
        std::u16string_view text = *subject;
        std::u16string out;
        std::size_t done = 0;
        // done is the end of the last match copied. For abcabc with b replaced by X, the matches
        // at 1 and 4 add a, X, ca and X, and the tail c follows: aXcaXc. The subtraction relies on
        // the left-to-right order that FindAll gives.
        for (const RegexMatch& match : *matches) {
            out.append(text.substr(done, match[0].start - done));
            AppendReplacement(out, replacement, text, match);
            done = match[0].start + match[0].length;
        }
        // With no match done is still 0, so the whole subject comes back unchanged.
        out.append(text.substr(done));
        result = Variant::String(std::move(out));
        return DispStatus::Ok;
    }

    DispStatus RunTest(std::vector<Variant>& args, Variant& result) {
        std::shared_ptr<const std::u16string> subject;
        if (DispStatus status = Subject(args[0], subject); status != DispStatus::Ok)
            return status;
        // The first match settles the answer, so the Global setting is not used here.
        std::optional<std::vector<RegexMatch>> matches = FindAll(*subject, false);
        if (!matches)
            return DispStatus::Exception;
        result = Variant::Bool(!matches->empty());
        return DispStatus::Ok;
    }

    std::u16string pattern_;
    bool ignoreCase_ = false;
    bool global_ = false;
    bool multiline_ = false;

    // The compiled pattern and, below it, the settings it was compiled from; Compiled() updates
    // them together.
    std::unique_ptr<EcmaRegex> compiled_;
    std::u16string compiledPattern_;
    bool compiledIgnoreCase_ = false;
    bool compiledMultiline_ = false;
};

} // namespace

std::shared_ptr<AutomationObject> CreateRegExpServer() {
    return std::make_shared<RegExp>();
}
