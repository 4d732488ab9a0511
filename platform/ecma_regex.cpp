#include "platform/ecma_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// Bounds on one search, so that a pattern that backtracks without end over a large subject ends
// in a failed match instead of holding the thread.
constexpr std::uint32_t kMatchLimit = 20'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

struct CodeFree { void operator()(pcre2_code* p) const { pcre2_code_free(p); } };
struct CompileContextFree { void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); } };
struct MatchContextFree { void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); } };
struct MatchDataFree { void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); } };
struct JitStackFree { void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); } };

PCRE2_SPTR Units(std::u16string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

} // namespace

struct EcmaRegex::Handles {
    std::unique_ptr<pcre2_code, CodeFree> code;
    std::unique_ptr<pcre2_match_context, MatchContextFree> matchContext;
    std::unique_ptr<pcre2_match_data, MatchDataFree> matchData;
    std::unique_ptr<pcre2_jit_stack, JitStackFree> jitStack;
    std::size_t groupCount = 0;
};

EcmaRegex::EcmaRegex(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
EcmaRegex::~EcmaRegex() = default;

std::unique_ptr<EcmaRegex> EcmaRegex::Compile(std::u16string_view pattern, bool ignoreCase, bool multiline) {
    std::unique_ptr<pcre2_compile_context, CompileContextFree> compileContext(pcre2_compile_context_create(nullptr));
    if (!compileContext)
        return nullptr;
    // "." and "^"/"$" in multiline mode see only the line feed as a line end.
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_LF);

    // ECMAScript's reading of the pattern: \u hhhh and \x hh escapes, a back reference to a group
    // that took no part matches the empty text, "[]" and "[^]" are classes, and without
    // multiline "$" matches only at the very end.
    std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS;
    options |= ignoreCase ? PCRE2_CASELESS : 0;
    options |= multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;

    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    auto handles = std::make_unique<Handles>();
    handles->code.reset(pcre2_compile(Units(pattern), pattern.size(), options, &error, &errorOffset,
                                      compileContext.get()));
    if (!handles->code)
        return nullptr;
    // Without JIT the interpreter runs the same pattern, only slower.
    pcre2_jit_compile(handles->code.get(), PCRE2_JIT_COMPLETE);

    handles->matchContext.reset(pcre2_match_context_create(nullptr));
    handles->matchData.reset(pcre2_match_data_create_from_pattern(handles->code.get(), nullptr));
    handles->jitStack.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
    if (!handles->matchContext || !handles->matchData)
        return nullptr;
    pcre2_set_match_limit(handles->matchContext.get(), kMatchLimit);
    pcre2_set_depth_limit(handles->matchContext.get(), kDepthLimit);
    if (handles->jitStack)
        pcre2_jit_stack_assign(handles->matchContext.get(), nullptr, handles->jitStack.get());

    std::uint32_t captures = 0;
    pcre2_pattern_info(handles->code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    handles->groupCount = captures;
    return std::unique_ptr<EcmaRegex>(new EcmaRegex(std::move(handles)));
}

std::size_t EcmaRegex::GroupCount() const { return handles_->groupCount; }

std::optional<RegexMatch> EcmaRegex::Search(std::u16string_view subject, std::size_t from) {
    if (from > subject.size())
        return std::nullopt;
    int rc = pcre2_match(handles_->code.get(), Units(subject), subject.size(), from, 0, handles_->matchData.get(),
                         handles_->matchContext.get());
    // No match, and also the limits and any other failure of the search.
    if (rc < 0)
        return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(handles_->matchData.get());
    std::uint32_t pairs = pcre2_get_ovector_count(handles_->matchData.get());
    RegexMatch match(handles_->groupCount + 1);
    for (std::size_t i = 0; i < match.size() && i < pairs; ++i) {
        PCRE2_SIZE start = ovector[2 * i];
        PCRE2_SIZE end = ovector[2 * i + 1];
        if (start == PCRE2_UNSET || end < start)
            continue;
        match[i] = RegexSpan{start, end - start, true};
    }
    return match;
}
