#include "platform/browser/engine_environment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

void PrepareBrowserEngine() {
    // Chromium refuses to start its sandbox as root; our users are not root, CI is.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        flags.append(flags.isEmpty() ? "--disable-gpu" : " --disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
