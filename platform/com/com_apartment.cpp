#include "platform/com/com_apartment.h"

#include <thread>

namespace {

// Static initialisation runs on the main thread, before main().
const std::thread::id mainThread = std::this_thread::get_id();

int& Count() {
    thread_local int count = std::this_thread::get_id() == mainThread ? 1 : 0;
    return count;
}

} // namespace

long CoInitialize(const void*) {
    return Count()++ == 0 ? kComOk : kComAlreadyInitialized;
}

void CoUninitialize() {
    if (Count() > 0)
        --Count();
}

int ComInitializationCount() {
    return Count();
}
