#pragma once
// The process-wide application object that the runtime's windows, browser and message loop need.

#include <functional>
#include <memory>

#include "platform/core/text.h"
#include "platform/ui/window_templates.h"

// Chooses the window system before the application object is made: X11, which the window calls
// and the marker work on, on a Wayland desktop too (through XWayland), unless QT_QPA_PLATFORM
// names another. False, once one line on stderr has told the user, when there is no X display to
// open.
bool ChooseWindowSystem();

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

// The runtime's start routine: application object, templates, `init`, the start window, the loop.
int ProgramStart(int argc, char** argv, WindowTemplates templates, const Text& startWindow,
                 const std::function<int()>& init);
