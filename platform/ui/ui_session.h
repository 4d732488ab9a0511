#pragma once
// The window runtime's hold on the application object: the thread that runs the windows, the
// keys every window handles alike, and the runtime's own component kinds.

namespace runtime {

// Called once the application object exists, on the thread that will run the windows.
void Attach();
// Destroys what is still loaded; called before the application object goes.
void Detach();

// The id (gettid) of the thread that runs the windows.
int UiThreadId();

} // namespace runtime
