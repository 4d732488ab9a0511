// The start-up benchmark's yardstick: a bare WebEngine view in a window of the map window's size
// and place, loading the same page file as the program, under the same browser settings.
//   bare_map_view PAGE_FILE

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(u"地图"));
    window.setFixedSize(892, 672);
    window.move(796, 204);
    auto* view = new QWebEngineView(&window);
    view->setGeometry(0, 0, 892, 642);
    view->setUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    window.show();
    return app.exec();
}
