#pragma once
// The process-wide application object that the runtime's windows, browser and message loop need.

#include <memory>

class RuntimeApplication {
public:
    // Prepares the environment of the browser engine, then makes the application object.
    RuntimeApplication(int& argc, char** argv);
    ~RuntimeApplication();
    RuntimeApplication(const RuntimeApplication&) = delete;
    RuntimeApplication& operator=(const RuntimeApplication&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
