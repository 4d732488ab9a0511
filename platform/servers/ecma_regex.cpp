#include "platform/servers/private/ecma_regex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/servers/private/ecma_case.h"
#include "platform/servers/private/ecma_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// Bounds on one search. They stop a pattern that backtracks without end, and grow with the text
// still to search, so that a pattern whose work is linear in the text never reaches them.
constexpr std::uint64_t kMinMatchLimit = 10'000'000;
constexpr std::uint64_t kMatchStepsPerUnit = 100;
// The interpreter (when JIT is unavailable) keeps its backtracking frames on the heap.
constexpr std::uint32_t kHeapLimitKiB = 1024 * 1024;
// JIT stacks start small and grow on demand, up to a bound that a linear pattern never needs.
constexpr std::size_t kJitStackFirst = 1024 * 1024;
constexpr std::size_t kJitStackGrowth = 16;
constexpr std::size_t kJitStackMax = 1024 * 1024 * 1024;

struct CodeFree {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct CompileContextFree {
    void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
};
struct MatchContextFree {
    void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct JitStackFree {
    void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); }
};

PCRE2_SPTR Units(std::u16string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

} // namespace

struct EcmaRegex::Handles {
    std::unique_ptr<pcre2_code, CodeFree> code;
    std::unique_ptr<pcre2_match_context, MatchContextFree> matchContext;
    std::unique_ptr<pcre2_match_data, MatchDataFree> matchData;
    std::unique_ptr<pcre2_jit_stack, JitStackFree> jitStack;
    std::size_t jitStackSize = 0;
    bool jit = false;
    bool ignoreCase = false;
    std::size_t groupCount = 0;
};

EcmaRegex::EcmaRegex(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
EcmaRegex::~EcmaRegex() = default;

std::unique_ptr<EcmaRegex> EcmaRegex::Compile(std::u16string_view pattern, bool ignoreCase,
                                              bool multiline) {
    std::optional<PcrePattern> translated = TranslateEcmaPattern(pattern, ignoreCase, multiline);
    if (!translated)
        return nullptr;
    std::unique_ptr<pcre2_compile_context, CompileContextFree> compileContext(
        pcre2_compile_context_create(nullptr));
    if (!compileContext)
        return nullptr;
    // The translation nests a little deeper than the pattern it comes from.
    pcre2_set_parens_nest_limit(compileContext.get(), 1000);

    // The translated pattern spells out every class, anchor and case: PCRE2 adds no meaning of
    // its own. A back reference to a group that took no part matches the empty text.
    const std::uint32_t options =
        PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    auto handles = std::make_unique<Handles>();
    handles->code.reset(pcre2_compile(Units(translated->text), translated->text.size(), options,
                                      &error, &errorOffset, compileContext.get()));
    if (!handles->code)
        return nullptr;
    // Without JIT the interpreter runs the same pattern, only slower.
    handles->jit = pcre2_jit_compile(handles->code.get(), PCRE2_JIT_COMPLETE) == 0;
    handles->matchContext.reset(pcre2_match_context_create(nullptr));
    handles->matchData.reset(pcre2_match_data_create_from_pattern(handles->code.get(), nullptr));
    if (!handles->matchContext || !handles->matchData)
        return nullptr;
    pcre2_set_heap_limit(handles->matchContext.get(), kHeapLimitKiB);
    handles->ignoreCase = ignoreCase;
    handles->groupCount = translated->groups;
    return std::unique_ptr<EcmaRegex>(new EcmaRegex(std::move(handles)));
}

std::size_t EcmaRegex::GroupCount() const {
    return handles_->groupCount;
}

std::optional<std::vector<RegexMatch>> EcmaRegex::FindAll(std::u16string_view subject,
                                                          bool global) {
    // A pattern that ignores case was translated for the folded subject; folding keeps every
    // offset, so the spans hold for the subject itself.
    std::u16string folded;
    if (handles_->ignoreCase) {
        folded = FoldCase(subject);
        subject = folded;
    }
    std::vector<RegexMatch> matches;
    for (std::size_t from = 0; from <= subject.size();) {
        RegexMatch match;
        Outcome outcome = Search(subject, from, match);
        if (outcome == Outcome::Failed)
            return std::nullopt;
        if (outcome == Outcome::None)
            break;
        from = match[0].start + std::max<std::size_t>(match[0].length, 1);
        matches.push_back(std::move(match));
        if (!global)
            break;
    }
    return matches;
}

EcmaRegex::Outcome EcmaRegex::Search(std::u16string_view subject, std::size_t from,
                                     RegexMatch& match) {
    Handles& h = *handles_;
    std::uint64_t limit =
        std::max(kMinMatchLimit, kMatchStepsPerUnit * (subject.size() - from + 1));
    limit = std::min<std::uint64_t>(limit, std::numeric_limits<std::uint32_t>::max());
    pcre2_set_match_limit(h.matchContext.get(), static_cast<std::uint32_t>(limit));
    pcre2_set_depth_limit(h.matchContext.get(), static_cast<std::uint32_t>(limit));
    int rc = 0;
    for (;;) {
        if (h.jit && !h.jitStack) {
            h.jitStackSize =
                h.jitStackSize == 0 ? kJitStackFirst : h.jitStackSize * kJitStackGrowth;
            h.jitStackSize = std::min(h.jitStackSize, kJitStackMax);
            h.jitStack.reset(pcre2_jit_stack_create(h.jitStackSize, h.jitStackSize, nullptr));
            if (!h.jitStack)
                return Outcome::Failed;
            pcre2_jit_stack_assign(h.matchContext.get(), nullptr, h.jitStack.get());
        }
        rc = pcre2_match(h.code.get(), Units(subject), subject.size(), from, 0, h.matchData.get(),
                         h.matchContext.get());
        if (rc != PCRE2_ERROR_JIT_STACKLIMIT || h.jitStackSize >= kJitStackMax)
            break;
        // The same search again on a larger stack.
        pcre2_jit_stack_assign(h.matchContext.get(), nullptr, nullptr);
        h.jitStack.reset();
    }
    if (rc == PCRE2_ERROR_NOMATCH)
        return Outcome::None;
    // The match limit, the depth and heap limits, a JIT stack at its bound, and any other error.
    if (rc < 0)
        return Outcome::Failed;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(h.matchData.get());
    std::uint32_t pairs = pcre2_get_ovector_count(h.matchData.get());
    match.assign(h.groupCount + 1, RegexSpan{});
    for (std::size_t i = 0; i < match.size() && i < pairs; ++i) {
        PCRE2_SIZE start = ovector[2 * i];
        PCRE2_SIZE end = ovector[2 * i + 1];
        if (start == PCRE2_UNSET || end < start)
            continue;
        match[i] = RegexSpan{start, end - start, true};
    }
    return Outcome::Found;
}
