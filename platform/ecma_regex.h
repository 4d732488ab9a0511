#pragma once
// A regular expression of the ECMAScript 3 flavour over UTF-16 code units, compiled once and run
// any number of times (PCRE2's 16-bit library with JIT underneath).

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Offsets and lengths in UTF-16 units; `matched` is false for a group that took no part.
struct RegexSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    bool matched = false;
};

// The whole match first, then the groups in the order of their opening parentheses.
using RegexMatch = std::vector<RegexSpan>;

class EcmaRegex {
public:
    // nullptr when the pattern does not compile.
    static std::unique_ptr<EcmaRegex> Compile(std::u16string_view pattern, bool ignoreCase, bool multiline);
    ~EcmaRegex();
    EcmaRegex(const EcmaRegex&) = delete;
    EcmaRegex& operator=(const EcmaRegex&) = delete;

    std::size_t GroupCount() const;
    // The first match that starts at or after `from`. nullopt when there is none, and also when
    // the search gives up because the pattern backtracks past its limits over this subject.
    std::optional<RegexMatch> Search(std::u16string_view subject, std::size_t from);

private:
    struct Handles;
    explicit EcmaRegex(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};
