#pragma once
// Drives the save/open dialogs that open while a test waits on a modal call.

#include <QFileDialog>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// Hands each dialog that opens while it lives to the next action, in order; a dialog beyond the
// actions, or one still open when the time limit has passed, is cancelled.
class FileDialogDriver {
  public:
    using Action = std::function<void(QFileDialog*)>;
    explicit FileDialogDriver(std::vector<Action> actions,
                              std::chrono::milliseconds timeLimit = std::chrono::seconds(20));
    ~FileDialogDriver();
    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;

    // How many dialogs have opened.
    int seen() const;
    // Whether a dialog had to be cancelled for the time limit.
    bool timedOut() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Types the name into the dialog's file name box and confirms, as the user would.
FileDialogDriver::Action TypeAndAccept(const QString& name);
FileDialogDriver::Action Cancel();
// Presses the dialog's confirm button: what is typed is checked and may be refused.
void Confirm(QFileDialog* dialog);
