#include "platform/application.h"

#include <QApplication>
#include <QByteArray>
#include <cstdlib>
#include <unistd.h>

#include "platform/runtime.h"
#include "platform/servers/server_registrations.h"

namespace {

// Chromium refuses to start its sandbox as root; our users are not root, CI is.
void PrepareBrowserEnvironment() {
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags.append(flags.isEmpty() ? "--disable-gpu" : " --disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace

struct RuntimeApplication::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
    std::vector<ServerRegistration> servers = RegisterAutomationServers();
};

RuntimeApplication::RuntimeApplication(int& argc, char** argv) {
    PrepareBrowserEnvironment();
    impl_ = std::make_unique<Impl>(argc, argv);
    // The program ends when its last loaded window is destroyed, not when Qt's last window closes
    // (a message box or the file dialog must not end it).
    QApplication::setQuitOnLastWindowClosed(false);
    runtime::Attach();
}

RuntimeApplication::~RuntimeApplication() { runtime::Detach(); }
