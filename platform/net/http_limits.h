#pragma once
// The limits of HttpGet. Only tests change them, to see a stall end without waiting 30 s.

#include <chrono>
#include <cstddef>

struct HttpLimits {
    std::chrono::seconds connect{60}; // to set up the connection, TLS included
    std::chrono::seconds stall{30};   // the transfer ends after this long without a byte
    std::size_t body = 64 << 20;      // bytes kept of a body; the transfer ends past them
};

HttpLimits CurrentHttpLimits();
void SetHttpLimits(const HttpLimits& limits);
