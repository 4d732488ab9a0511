#pragma once
// RegexMatcher: one regular expression run over one subject through "VBScript.RegExp", with the
// outcome kept for questions about its matches, their groups and a replacement.

#include <memory>

#include "platform/com/com_object.h"
#include "platform/core/text.h"
#include "platform/core/variant.h"

class RegexMatcher {
  public:
    RegexMatcher();
    // A copy holds its own references to the source's objects, and initialises COM once more for
    // itself, as its destruction uninitialises it once.
    RegexMatcher(const RegexMatcher& source);
    virtual ~RegexMatcher();
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    virtual std::unique_ptr<RegexMatcher> Copy() const;
    // True when the expression could be run over the subject, matched or not.
    virtual bool Execute(const Text& pattern, const Text& subject, bool caseSensitive = false,
                         bool multiline = true, bool global = true, bool quoteEscapes = false);
    virtual void DoNothing();
    virtual Text Pattern();
    virtual Text Replace(const Text& replacement);
    virtual int MatchCount();
    // Matches and groups count from 1. A given `position` gets the byte offset, from 0, of the
    // text in the subject (-2 when it is not found from where the search starts).
    virtual Text MatchText(int match, int* position = nullptr);
    virtual Text SubMatchText(int match, int group, int* position = nullptr);
    // The number of groups of the first match.
    virtual int SubMatchCount();

  private:
    void Init();
    void Finalize();
    int PositionOf(const Text& text, ComObject& match);

    ComObject RegExp;
    ComObject Matches;
    Variant Subject = Variant::Int(0);
};
