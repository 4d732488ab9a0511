#pragma once
// COM initialisation of a thread, kept as a count. The main thread, the user-interface thread,
// starts initialised once, as the runtime initialises OLE there at start.

constexpr long kComOk = 0;
// Returned by CoInitialize on a thread that was already initialised.
constexpr long kComAlreadyInitialized = 1;

// Raises the calling thread's count; `reserved` must be null, as the system's call asks.
long CoInitialize(const void* reserved);
// Lowers the calling thread's count; nothing happens at 0.
void CoUninitialize();
// The calling thread's count; automation objects are created only while it is above 0.
int ComInitializationCount();
