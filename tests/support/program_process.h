#pragma once
// A program started on a display for a test, ended (killed if need be) when the holder goes.

#include <QProcess>
#include <QStringList>
#include <string>

class ProgramProcess {
public:
    // `prefix` runs the program through another one (e.g. to change its user).
    explicit ProgramProcess(const std::string& display,
                            const QString& program = QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"),
                            const QStringList& prefix = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // The exit code once the process has ended normally within 30 s, else -1.
    int WaitForExit();
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};
