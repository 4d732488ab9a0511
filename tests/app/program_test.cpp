// The real program as a process of its own: screen sizes, ending, and a missing browser engine.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/private/engine_library.h"
#include "platform/files/save_bytes.h"
#include "tests/support/net/http_test_server.h"
#include "tests/support/program_on_screen.h"
#include "tests/support/program_process.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x11_client.h"
#include "tests/support/x_desktop.h"
#include "tests/support/xvfb_server.h"

namespace {

constexpr auto kWait = std::chrono::seconds(30);

const std::string kMainTitle = "Loxtra";
const std::string kMapTitle = Utf8(u8"地图");

// The bytes of a /proc/<pid>/ file; empty when the process is gone.
std::string ProcFile(qint64 pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent of a process; 0 when it is gone.
qint64 ParentOf(qint64 pid) {
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
    const std::string stat = ProcFile(pid, "stat");
    const auto close = stat.rfind(')');
    std::istringstream rest(close == std::string::npos ? std::string() : stat.substr(close + 1));
    std::string state;
    qint64 parent = 0;
    rest >> state >> parent;
    return parent;
}

// Every process below `pid`: children, their children and so on.
std::vector<qint64> Descendants(qint64 pid) {
    std::map<qint64, std::vector<qint64>> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos)
            children[ParentOf(std::stoll(name))].push_back(std::stoll(name));
    }
    std::vector<qint64> found{pid};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (qint64 child : children[found[i]])
            found.push_back(child);
    found.erase(found.begin());
    return found;
}

} // namespace

TEST(Program, OnANarrowScreenThePairRunsPastTheRightEdge) {
    XvfbServer narrow("1024x768x24");
    ASSERT_FALSE(narrow.display().empty());
    X11Client x(narrow.display());
    ProgramProcess program(narrow.display());
    auto main = x.WaitForWindow(kMainTitle, kWait);
    auto map = x.WaitForWindow(kMapTitle, kWait);
    ASSERT_TRUE(main && map);
    // 512 - 728.5 = -216.5, truncated toward zero; the map at -216 + 565.
    EXPECT_TRUE(WaitUntil([&] { return x.GeometryOf(kMainTitle) == QRect(-216, 48, 565, 672); }));
    EXPECT_TRUE(WaitUntil([&] { return x.GeometryOf(kMapTitle) == QRect(349, 48, 892, 672); }));
}

TEST(Program, EscInMainWindowEndsTheProgramWithZero) {
    X11Client x(getenv("DISPLAY"));
    ProgramProcess program(getenv("DISPLAY"));
    auto main = x.WaitForWindow(kMainTitle, kWait);
    ASSERT_TRUE(x.WaitForWindow(kMapTitle, kWait) && main);
    x.PressKey(*main, kKeysymEscape);
    EXPECT_EQ(program.WaitForExit(), 0);
}

// The engine file is written at every start, replacing what was there, same content or not. The
// program runs from a directory of its own: other tests start programs beside build/loxtra.
TEST(Program, WritesTheEngineFileAtEveryStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString program = dir.filePath(QStringLiteral("loxtra"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"), program));
    std::string engine = dir.filePath(QStringLiteral("miniblink_4949_x32.dll")).toStdString();
    ASSERT_TRUE(SaveBytesToFile(engine, ToByteSet("an older engine")));
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, engine.c_str(), old, 0), 0);

    X11Client x(getenv("DISPLAY"));
    ProgramProcess running(getenv("DISPLAY"), program);
    ASSERT_TRUE(x.WaitForWindow(kMapTitle, kWait)); // the map loads: the kit found the file
    std::ifstream in(engine, std::ios::binary);
    ByteSet written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, EngineLibrary);
    struct stat info {};
    ASSERT_EQ(stat(engine.c_str(), &info), 0);
    EXPECT_GT(info.st_mtim.tv_sec, 1000000000);
}

// A program folder whose name holds what means something in an address ("#", "?", "%", a space)
// and Chinese characters: the map page still loads from it, and a click on the map chooses the
// point that the search then sends.
TEST(Program, FromAFolderWithAnAwkwardNameTheMapLoadsAndAClickChoosesThePoint) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const std::filesystem::path folder =
        base.filePath(QStringLiteral(u"地图 #1?%25 测试")).toStdString();
    const std::filesystem::path build = LOXTRA_BUILD_DIR;
    std::filesystem::create_directory(folder);
    for (const char* name : {"loxtra", "ditu.html", "leaflet"})
        std::filesystem::copy(build / name, folder / name,
                              std::filesystem::copy_options::recursive);

    HttpTestServer server;
    server.SetAnswer("/v3/place/around", HttpAnswer::Fixture("search", "two_places.json"));
    X11Client x(getenv("DISPLAY"));
    ScopedEnvironment service({{"LOXTRA_PLACE_SERVICE", server.BaseUrl()},
                               {"LOXTRA_PLACE_KEY", "0123456789abcdef0123456789abcdef"},
                               {"LOXTRA_MAP_PAGE", ""}});
    ProgramProcess program(getenv("DISPLAY"), QString::fromStdString((folder / "loxtra").string()));
    ASSERT_TRUE(ChoosePointOnMap(x, kWait)) << "the map page did not load";
    ClickMainWindowAt(x, {375, 25}); // "查询"
    ASSERT_TRUE(server.WaitForRequests(1)) << "no search went out";
    std::string query = server.Requests().front().Query();
    EXPECT_NE(query.find("&location=1"), std::string::npos) << query;
}

// A program directory that cannot be written and holds no engine file: the browser kit says so,
// no map window opens, and MainWindow stays, centred alone.
TEST(Program, WithoutAnEngineFileTheMapWindowDoesNotOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString program = dir.filePath(QStringLiteral("loxtra"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"), program));
    QStringList prefix;
    if (geteuid() == 0) // root writes anywhere: run as nobody, for whom the directory is read-only
        prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);

    X11Client x(getenv("DISPLAY"));
    ProgramProcess running(getenv("DISPLAY"), program, prefix);
    auto message = x.WaitForWindow(Utf8(u8"精易Web浏览器"), kWait);
    ASSERT_TRUE(message);
    SendDeleteWindow(static_cast<int>(*message));
    auto main = x.WaitForWindow(kMainTitle, kWait);
    ASSERT_TRUE(main);
    EXPECT_TRUE(WaitUntil([&] { return x.GeometryOf(kMainTitle).topLeft() == QPoint(677, 204); }));
    EXPECT_FALSE(x.WaitForWindow(kMapTitle, std::chrono::seconds(1)));
    EXPECT_TRUE(running.Running());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("miniblink_4949_x32.dll"))));
}

// The service key stays inside the program: the browser's processes, which it starts after
// reading the key, do not inherit it.
TEST(Program, NoProcessItStartsHasTheServiceKey) {
    qputenv("LOXTRA_PLACE_KEY", "0123456789abcdef0123456789abcdef");
    X11Client x(getenv("DISPLAY"));
    ProgramProcess program(getenv("DISPLAY"));
    qunsetenv("LOXTRA_PLACE_KEY");
    ASSERT_TRUE(x.WaitForWindow(kMapTitle, kWait));
    // The map page's renderer is the last to start, forked by a process the program started.
    std::vector<qint64> started;
    ASSERT_TRUE(WaitUntil(
        [&] {
            started = Descendants(program.pid());
            return std::any_of(started.begin(), started.end(), [&](qint64 pid) {
                const qint64 parent = ParentOf(pid);
                return parent != 0 && parent != program.pid();
            });
        },
        kWait));
    int read = 0;
    const std::string nul(1, '\0');
    for (qint64 pid : started) {
        const std::string environment = ProcFile(pid, "environ");
        if (environment.empty()) // gone meanwhile
            continue;
        ++read;
        std::string command = ProcFile(pid, "cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        EXPECT_EQ((nul + environment).find(nul + "LOXTRA_PLACE_KEY="), std::string::npos)
            << command;
    }
    EXPECT_GT(read, 0);
}

// Without an X display to use the program says so in one plain line and ends with 1; it names the
// variable the user sets.
TEST(Program, WithoutAnXDisplayItSaysSoInOneLineAndEndsWithOne) {
    struct Case {
        const char* what;
        const char* display; // nullptr: unset
        const char* wayland;
    } cases[] = {{"no display", nullptr, nullptr},
                 {"a Wayland session without X", nullptr, "wayland-0"},
                 {"a display with no server", ":9876", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.wayland)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.wayland));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"), {});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        QByteArray said = program.readAllStandardError();
        EXPECT_TRUE(said.endsWith('\n') && said.count('\n') == 1) << said.toStdString();
        EXPECT_TRUE(said.contains("X display") && said.contains("DISPLAY")) << said.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// On a Wayland session (a compositor of its own, headless Weston) the windows still open on X,
// through XWayland as the desktop has it: the window finder and the marker work on X windows.
TEST(Program, OnAWaylandSessionTheWindowsOpenOnX) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess compositor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    compositor.setProcessEnvironment(env);
    compositor.setStandardOutputFile(QProcess::nullDevice());
    compositor.setStandardErrorFile(QProcess::nullDevice());
    compositor.start(QStringLiteral("weston"),
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=wayland-loxtra"), QStringLiteral("--idle-time=0")});
    ASSERT_TRUE(compositor.waitForStarted(10000)) << "weston did not start";
    ASSERT_TRUE(WaitUntil([&] {
        return QFile::exists(runtime.filePath(QStringLiteral("wayland-loxtra")));
    })) << "weston offers no socket";

    // As the desktop starts it: no platform named.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-loxtra"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LOXTRA_BUILD_DIR "/loxtra"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    X11Client x(getenv("DISPLAY"));
    EXPECT_TRUE(x.WaitForWindow(kMainTitle, kWait));
    EXPECT_TRUE(x.WaitForWindow(kMapTitle, kWait));
    program.kill();
    program.waitForFinished(10000);
    compositor.terminate();
    if (!compositor.waitForFinished(10000))
        compositor.kill();
}
