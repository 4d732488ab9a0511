// Start-up as the user meets it: the time from starting the program to the map drawn on the
// screen (the zoom control's pixels in the X server's picture), beside a bare WebEngine view that
// loads the same page file; both on one display and one session bus (a desktop has one, and Qt's
// widgets look for it), started in turn, the ratio of their medians.
//   startup_bench [starts [program]]   (9 starts of each after one warm-up start; the program is
//   build/loxtra unless another build's is named, with its map page beside it)

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/program_on_screen.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Contender {
    const char* name;
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
};

// A session bus of the benchmark's own, as a desktop session has; its address, empty when
// dbus-daemon could not be started.
QString StartSessionBus(QProcess& daemon) {
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted(10000) || !daemon.waitForReadyRead(10000))
        return {};
    return QString::fromUtf8(daemon.readLine().trimmed());
}

// Seconds from the start to the map drawn; negative when it was not drawn within a minute.
double TimeToMap(const std::string& display, const QString& bus, X11Client& x,
                 const Contender& contender) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    if (!bus.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    Clock::time_point start = Clock::now();
    process.start(contender.program, contender.arguments);
    double seconds = -1;
    while (Clock::now() - start < std::chrono::minutes(1)) {
        QRect view = MapViewOnScreen(x);
        if (!view.isEmpty() && ZoomControlShows(x, view)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        QThread::msleep(2);
    }
    process.kill();
    process.waitForFinished(10000);
    // The next start begins on an empty screen.
    while (x.WaitForWindow(Utf8(u8"地图"), std::chrono::milliseconds(0)))
        QThread::msleep(10);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    XvfbServer server("1920x1080x24");
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Client x(server.display());
    QProcess daemon;
    QString bus = StartSessionBus(daemon);
    if (bus.isEmpty())
        std::fprintf(stderr, "no session bus: dbus-daemon did not start\n");
    Contender program{"loxtra",
                      argc > 2 ? QString::fromLocal8Bit(argv[2])
                               : QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"),
                      {},
                      {}};
    Contender bare{"bare view",
                   QStringLiteral(LOXTRA_BUILD_DIR "/bench/bare_map_view"),
                   {QStringLiteral(LOXTRA_BUILD_DIR "/ditu.html")},
                   {}};
    TimeToMap(server.display(), bus, x, program);
    TimeToMap(server.display(), bus, x, bare);
    for (int i = 0; i < starts; ++i) {
        // Taking turns at going first, so that neither always starts on the warmer machine.
        Contender* order[2] = {&program, &bare};
        if (i % 2)
            std::swap(order[0], order[1]);
        for (Contender* contender : order) {
            double seconds = TimeToMap(server.display(), bus, x, *contender);
            if (seconds < 0) {
                std::fprintf(stderr, "%s: the map was not drawn within a minute\n",
                             contender->name);
                return 1;
            }
            contender->seconds.push_back(seconds);
        }
    }
    for (const Contender* contender : {&program, &bare}) {
        std::printf("%-10s median %6.3f s   (", contender->name, Median(contender->seconds));
        for (double s : contender->seconds)
            std::printf(" %.3f", s);
        std::printf(" )\n");
    }
    std::printf("start-up to the map drawn, loxtra / bare view: %.3f\n",
                Median(program.seconds) / Median(bare.seconds));
    return 0;
}
