#pragma once
// Helpers for tests that drive the real windows: message boxes, closing every window, texts.

#include <QMessageBox>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ui.h"
#include "tests/support/wait.h"

struct ShownMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Records every message box that opens while it lives and closes it with its default button.
class MessageBoxWatcher {
  public:
    MessageBoxWatcher();
    // Calls `onShown` for each box while it is still open, before closing it.
    explicit MessageBoxWatcher(std::function<void(const ShownMessage&)> onShown);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;
    const std::vector<ShownMessage>& shown() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Destroys every loaded window at once and lets the queue drain.
void CloseAllWindows();

// The program's text of a literal, for comparisons with Qt's texts.
QString Q(const Text& text);
