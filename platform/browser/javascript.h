#pragma once
// The browser kit's script bridge: a component's web view, scripts run in its page, their values
// as texts.

#include <cstdint>
#include <vector>

#include "platform/core/text.h"
#include "platform/ui/ui.h"

namespace webkit {
// The web view of a browser component, 0 when the component does not exist.
std::intptr_t GetWebView(const ComponentRef& browser);
} // namespace webkit

// The kit's script object. Constructing and destroying it is its ConstructDestroy; the values of
// the scripts it ran live as long as it does.
class Javascript {
  public:
    Javascript() = default;
    ~Javascript() = default;
    Javascript(const Javascript&) = default;
    Javascript& operator=(const Javascript&) = default;

    // The global execution state of the view's page; 0 when the view is 0.
    std::intptr_t GlobalExec(std::intptr_t view) const;
    // Runs `script` as a function body in the page's global context and waits for its value,
    // handling no user input meanwhile. 0 when nothing came back: no view, a page still loading,
    // a script that fails, undefined or null, or no answer within the time limit.
    std::int64_t RunScript(std::intptr_t view, const Text& script);
    // The value's text by JavaScript's String(), in code page 936; empty for 0 or no state.
    Text ValueToText(std::intptr_t state, std::int64_t value) const;

  private:
    std::vector<Text> values_; // value n is values_[n - 1]
};
