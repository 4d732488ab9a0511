#pragma once
// The time limits of HttpGet. Only tests change them, to see a stall end without waiting 30 s.

#include <chrono>

struct HttpLimits {
    std::chrono::seconds connect{60}; // to set up the connection, TLS included
    std::chrono::seconds stall{30};   // the transfer ends after this long without a byte
};

HttpLimits CurrentHttpLimits();
void SetHttpLimits(const HttpLimits& limits);
