/*
 * Holds one process-wide HttpLimits, built with its defaults on first use.
 */
#include "platform/net/http_limits.h"

namespace {

HttpLimits& Limits() {
    static HttpLimits limits;
    return limits;
}

} // namespace

HttpLimits CurrentHttpLimits() {
    return Limits();
}

void SetHttpLimits(const HttpLimits& limits) {
    Limits() = limits;
}
