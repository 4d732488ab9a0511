// The program under a window manager that frames its windows: sizes and positions are outer ones,
// so the frames sit where the program puts them and MapWindow's frame touches MainWindow's.

#include <QProcess>
#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb_server.h"

namespace {

// A process on the display, killed when the holder goes.
class Process {
public:
    Process(const std::string& display, const QString& program) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.start(program, {});
        process_.waitForStarted();
    }
    ~Process() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

} // namespace

TEST(WindowManager, FramesSitWhereTheProgramPutsThem) {
    XvfbServer server("1920x1080x24");
    ASSERT_FALSE(server.display().empty());
    X11Client x(server.display());
    Process manager(server.display(), QStringLiteral("openbox"));
    ASSERT_TRUE(WaitUntil([&] { return x.TopLevels().size() > 1; })) << "openbox did not start";
    Process program(server.display(), QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"));

    // The same outer geometry as without frames: 231 = 960 - (565 + 892) / 2, truncated.
    EXPECT_TRUE(WaitUntil([&] { return x.FrameGeometryOf("Loxtra") == QRect(231, 204, 565, 672); }))
        << x.FrameGeometryOf("Loxtra").x() << "," << x.FrameGeometryOf("Loxtra").y();
    EXPECT_TRUE(WaitUntil([&] { return x.FrameGeometryOf(Utf8(u8"地图")) == QRect(796, 204, 892, 672); }))
        << x.FrameGeometryOf(Utf8(u8"地图")).x() << "," << x.FrameGeometryOf(Utf8(u8"地图")).y();
}
