#pragma once
// The HTTP client: one synchronous GET that hands back the body as received.

#include "platform/text.h"

// One HTTP/1.0 GET of `url`, past every cache, following redirects, with TLS certificates checked.
// Gives the body as received whatever the status, what was read when the transfer breaks off or
// stalls, and the empty ByteSet when the request cannot be sent (no connection, unknown name,
// failed secure connection).
ByteSet HttpGet(const Text& url);
