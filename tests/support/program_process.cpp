/*
 * Runs the program as a child process bound to one X display and sees to it that the child does
 * not outlive its holder.
 */
#include "tests/support/program_process.h"

ProgramProcess::ProgramProcess(const std::string& display, const QString& program,
                               const QStringList& prefix) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With the prefix {a, b} the command is "a b program": the first entry becomes the executable,
    // the rest go before the program's path.
    if (prefix.isEmpty()) {
        process_.start(program, {});
    } else {
        QStringList args = prefix.mid(1);
        args << program;
        process_.start(prefix.first(), args);
    }
    process_.waitForStarted();
}

ProgramProcess::~ProgramProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

int ProgramProcess::WaitForExit() {
    // After a timeout the process is left running for the destructor to kill.
    if (!process_.waitForFinished(30000) || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}
