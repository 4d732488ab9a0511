/*
 * Brings the process up in a fixed order: window system, browser engine environment, application
 * object, runtime, templates, start window, message loop. At the end the runtime is detached
 * first, while the QApplication still exists.
 */
#include "platform/start/application.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

#include "platform/browser/engine_environment.h"
#include "platform/browser/webkit.h"
#include "platform/servers/server_registrations.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_session.h"

bool ChooseWindowSystem() {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An empty variable counts as unset; the choice goes back into the environment because Qt
    // reads it there.
    if (platform.isEmpty()) {
        platform = "xcb";
        qputenv("QT_QPA_PLATFORM", platform);
    }
    if (platform != "xcb")
        return true;
    // Qt would abort without one, telling the user to reinstall.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "Loxtra needs an X display, and DISPLAY is not set.\n");
        return false;
    }
    // xcb_connect returns a connection object even on failure, so the error is asked for
    // separately and the object is released either way.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!opened)
        std::fprintf(stderr, "Loxtra needs an X display, and DISPLAY=%s cannot be opened.\n",
                     display);
    return opened;
}

// Members are destroyed in reverse order: registrations, translator, then the application.
struct RuntimeApplication::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {
        // The toolkit's own texts (the save dialog, the message boxes' buttons) in the desktop's
        // language; they stay English where Qt has no translation for it.
        if (toolkit.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&toolkit);
    }
    QApplication app;
    QTranslator toolkit;
    std::vector<ServerRegistration> servers = RegisterAutomationServers();
};

RuntimeApplication::RuntimeApplication(int& argc, char** argv) {
    PrepareBrowserEngine();
    // Built here and not in an initializer list, so that the engine's environment is ready first;
    // Attach then needs the existing qApp.
    impl_ = std::make_unique<Impl>(argc, argv);
    runtime::Attach();
    RegisterWebKitComponentKind();
}

RuntimeApplication::~RuntimeApplication() {
    runtime::Detach();
}

int ProgramStart(int argc, char** argv, WindowTemplates templates, const Text& startWindow,
                 const std::function<int()>& init) {
    if (!ChooseWindowSystem())
        return 1;
    RuntimeApplication application(argc, argv);
    InstallWindowTemplates(std::move(templates));
    // Runs with the templates installed, so it can already load windows; its result is not used.
    if (init)
        init();
    LoadStartWindow(startWindow);
    return RunMessageLoop();
}
