#include "search/private/url_encode.h"

#include "automation/script_host.h"

Text UrlEncode(Text& text, int variant) {
    // One script control for this one call; it goes with the host at the end of the scope.
    ScriptHost host;
    Text procedure = variant == 1 ? "encodeURIComponent" : "encodeURI";
    return host.Run(procedure, &text);
}
