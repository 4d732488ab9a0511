#pragma once
// The desktop around the program in tests: windows of another process, the real pointer and
// window-manager messages, all through the test's own X server.

#include <QProcess>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A window made by the foreign_window helper process; it goes away with the object.
class ForeignWindow {
  public:
    // Arguments as foreign_window takes them; waits (with a time limit) until the window exists.
    explicit ForeignWindow(const std::vector<std::u16string>& arguments);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool started() const { return window_ != 0; }
    int window() const { return window_; }
    int child() const { return child_; }
    int pid() const;
    bool running() const;
    // Ends the helper and waits until its windows are gone.
    void Close();

  private:
    std::unique_ptr<QProcess> process_;
    int window_ = 0, child_ = 0;
};

// Moves the real pointer to a screen position and waits until the server has done it.
void MovePointer(int x, int y);
// Presses and releases the left button through XTest, where the pointer is.
void ClickLeftButton();
// Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void SendDeleteWindow(int window);
