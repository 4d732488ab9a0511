#pragma once

#include <cstdlib>
#include <memory>

// xcb hands out replies, errors and events allocated with malloc; the caller frees them.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;
