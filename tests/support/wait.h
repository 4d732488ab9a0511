#pragma once
// Waiting with a time limit while the event queue is handled; needs only Qt Core.

#include <chrono>
#include <functional>

// Handles events until `condition` holds or `timeout` has passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Handles events for the given time.
void Pump(std::chrono::milliseconds time);
