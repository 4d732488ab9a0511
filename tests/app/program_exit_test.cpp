/*
 * Runs the built program as a separate process and checks how it ends when its windows are asked
 * to close. The fixture waits for both windows before a test starts, finds them by process id and
 * title, and kills the program afterwards if it is still running.
 */
#include <QProcess>
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/window_finder.h"
#include "platform/win32/win32_windows.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x_desktop.h"

namespace {

// build/loxtra on the test's display, as the user starts it.
class ProgramExit : public testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QString::fromUtf8(LOXTRA_BUILD_DIR "/loxtra"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(WaitUntil([this] { return WindowOf("Loxtra") != 0 && WindowOf("地图") != 0; },
                              std::chrono::seconds(60)));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    // The program's top-level window with that title, 0 when it has none.
    int WindowOf(const Text& title) {
        WindowList list;
        EnumTopWindows(list);
        // Matching the process id keeps windows of other programs out, even one with the same
        // title.
        for (const auto& record : list)
            if (record->processId == static_cast<int>(program.processId()) &&
                record->title == title)
                return record->handle;
        return 0;
    }

    bool EndsWithZero() {
        bool ended = WaitUntil([this] { return program.state() == QProcess::NotRunning; },
                               std::chrono::seconds(30));
        if (!ended)
            return false;
        // An exit code means something only after a normal exit, so a crash is reported separately
        // with what the program wrote to its error output.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << program.readAllStandardError().toStdString();
        return program.exitCode() == 0;
    }

    QProcess program;
};

TEST_F(ProgramExit, ClosingMainWindowClosesMapWindowAndEndsTheProgram) {
    SendDeleteWindow(WindowOf("Loxtra"));
    EXPECT_TRUE(EndsWithZero());
}

TEST_F(ProgramExit, AfterTheUserClosedMapWindowAnotherProgramsMapIsLeftAlone) {
    // This title ends in the map window's own, so a search by part of the title would find it once
    // the program's map has gone.
    ForeignWindow other({u"--title", u"别人的地图"});
    ASSERT_TRUE(other.started());
    // Asked again while it is there, until it has gone.
    ASSERT_TRUE(WaitUntil([this] {
        int map = WindowOf("地图");
        if (map != 0)
            SendDeleteWindow(map);
        return map == 0;
    }));
    // Closing the map alone must not end the program; otherwise the close of the main window below
    // would test nothing.
    ASSERT_TRUE(program.state() == QProcess::Running);
    SendDeleteWindow(WindowOf("Loxtra"));
    EXPECT_TRUE(EndsWithZero());
    WINDOWINFO info;
    // A nonzero result means the other program's window still exists after the exit.
    EXPECT_NE(GetWindowInfo(other.window(), &info), 0);
    EXPECT_TRUE(other.running());
}

} // namespace
