#pragma once
// The main() of the test programs of the window layers: the tests get an Xvfb of their own.

#include <functional>

// Parses the test flags, starts Xvfb and points Qt at it, then gives what `run` gives: it makes
// the application object and runs the tests. Listing the tests needs no display.
int RunTestsOnOwnDisplay(int& argc, char** argv,
                         const std::function<int(int& argc, char** argv)>& run);
