#pragma once
// The X server's new top-level windows, watched from a connection of the test's own as a desktop's
// task list watches them: every window made on the root, its title when the watcher heard of it,
// and whether it has gone. Events are read as the event loop runs, nested loops included.

#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/x11_client.h"

class RootWatcher {
  public:
    struct Window {
        std::uint32_t id = 0;
        std::string title; // UTF-8; empty when it had none, or had already gone
        bool destroyed = false;
    };

    explicit RootWatcher(const std::string& display);
    ~RootWatcher();
    RootWatcher(const RootWatcher&) = delete;
    RootWatcher& operator=(const RootWatcher&) = delete;

    // Reads what the server has reported so far.
    void Poll();
    // In the order they were made; override-redirect ones (menus, Qt's own helpers) left out.
    const std::vector<Window>& windows() const { return windows_; }

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    X11Client titles_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Window> windows_;
};
