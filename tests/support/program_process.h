#pragma once
// A program started on a display for a test, ended (killed if need be) when the holder goes.

#include <QProcess>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

class ProgramProcess {
  public:
    // `prefix` runs the program through another one (e.g. to change its user); `environment`
    // adds or replaces variables of the test's own, and takes away those given an empty value.
    explicit ProgramProcess(const std::string& display,
                            const QString& program = QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"),
                            const QStringList& prefix = {},
                            const std::vector<std::pair<QString, QString>>& environment = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // The exit code once the process has ended normally within 30 s, else -1.
    int WaitForExit();
    bool Running() const { return process_.state() == QProcess::Running; }

  private:
    QProcess process_;
};
