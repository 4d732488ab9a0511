#pragma once
// A regular expression of the ECMAScript 3 language over UTF-16 code units, compiled once and run
// any number of times (translated for PCRE2's 16-bit library, with JIT underneath).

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
    // nullptr when the pattern is not of the language or does not compile.
    static std::unique_ptr<EcmaRegex> Compile(std::u16string_view pattern, bool ignoreCase,
                                              bool multiline);
    ~EcmaRegex();
    EcmaRegex(const EcmaRegex&) = delete;
    EcmaRegex& operator=(const EcmaRegex&) = delete;

    std::size_t GroupCount() const;
    // Every match from left to right when `global`, else the first only; after an empty match the
    // search goes on one unit further. nullopt when the engine gives up on this subject (a
    // pattern that backtracks past every bound), which is never taken for "no further match".
    std::optional<std::vector<RegexMatch>> FindAll(std::u16string_view subject, bool global);

  private:
    struct Handles;
    enum class Outcome { Found, None, Failed };
    explicit EcmaRegex(std::unique_ptr<Handles> handles);
    Outcome Search(std::u16string_view subject, std::size_t from, RegexMatch& match);
    std::unique_ptr<Handles> handles_;
};
