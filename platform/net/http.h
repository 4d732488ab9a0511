#pragma once
// The HTTP client: one synchronous GET that hands back the body as received.

#include "platform/core/text.h"

// One HTTP/1.0 GET of `url`, past every cache, following redirects, with TLS certificates checked.
// Spaces, control bytes and bytes above 127 go out percent-encoded; every other byte as given.
// Gives the body as received whatever the status, what was read when the transfer breaks off,
// stalls (no byte for the stall limit) or passes the body limit, and the empty ByteSet when the
// request cannot be sent (no connection, unknown name, failed secure connection).
ByteSet HttpGet(const Text& url);
