/*
 * Checks the search for a top-level window by title or by a handle written as text, and the window
 * list behind it. ForeignWindow objects supply windows with chosen titles, and their order of
 * creation decides the result, because the search begins with the topmost one. QueueCounter
 * measures how often a search lets waiting events run: once for each window that doesn't match,
 * and not at all for a handle. One title is built so that a plain byte search would find a match
 * where a search by whole characters must not.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/window_finder.h"
#include "platform/core/codepage.h"
#include "tests/support/ui/gui.h"
#include "tests/support/x_desktop.h"

namespace {

// Counts how often the queue is handled: the callback posts itself again each time it runs.
class QueueCounter {
  public:
    // One callback is already waiting when the measured call begins, so the first handling of
    // events counts as one run.
    QueueCounter() { Post(); }
    // Stops the reposting first, then waits for the last posted callback, which holds a raw
    // pointer to this object. Should the wait run out, the callback still finds the shared flag
    // set and leaves that pointer alone.
    ~QueueCounter() {
        *stopped_ = true;
        WaitUntil([this] { return !*pending_; }, std::chrono::seconds(5));
    }
    int runs() const { return *runs_; }

  private:
    void Post() {
        *pending_ = true;
        // Qt leaves an event posted during one pass over the queue for the next pass, so a pass
        // adds one run and the count equals the number of passes.
        QMetaObject::invokeMethod(
            qApp,
            [runs = runs_, stopped = stopped_, pending = pending_, self = this] {
                *pending = false;
                ++*runs;
                if (!*stopped)
                    self->Post();
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<int> runs_ = std::make_shared<int>(0);
    std::shared_ptr<bool> stopped_ = std::make_shared<bool>(false),
                          pending_ = std::make_shared<bool>(false);
};

// A title whose bytes hold those of "地图" only from the second byte of a double-byte character
// on: a character ending in 0xB5, then 0xD8 0xCD, then one beginning with 0xBC.
std::u16string StraddlingTitle() {
    // Accepts a byte pair only if it decodes to one UTF-16 unit and encodes back to the same
    // bytes; this rules out undefined pairs and one-way mappings.
    auto valid = [](const Text& character) {
        std::u16string units = AnsiToWide(character);
        return units.size() == 1 && units[0] != u'\xFFFD' && WideToAnsi(units) == character;
    };
    Text first;
    for (int lead = 0x81; lead <= 0xFE && first.empty(); ++lead)
        if (valid(Text{static_cast<char>(lead), '\xB5'}))
            first = Text{static_cast<char>(lead), '\xB5'};
    Text middle{'\xD8', '\xCD'};
    Text last;
    for (int trail = 0xA1; trail <= 0xFE && last.empty(); ++trail)
        if (valid(Text{'\xBC', static_cast<char>(trail)}))
            last = Text{'\xBC', static_cast<char>(trail)};
    if (first.empty() || !valid(middle) || last.empty())
        return {};
    Text title = first + middle + last;
    // Confirms both halves of the trap: the bytes are found at index 1, the second byte of the
    // first character, while the search by characters reports -1. An empty result makes the
    // caller's ASSERT fail.
    if (title.find("地图") != 1 || FindTextPosition(title, "地图") != -1)
        return {};
    return AnsiToWide(title);
}

class WindowFinder : public testing::Test {
  protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(WindowFinder, FindsByTitle) {
    std::u16string straddling = StraddlingTitle();
    ASSERT_FALSE(straddling.empty());
    struct Case {
        const char* what;
        std::vector<std::vector<std::u16string>> windows; // made in order: the last one lies on top
        Text text;
        int found; // index into windows, -1 for none
    } cases[] = {
        {"contained", {{u"--title", u"外部的地图窗口"}}, "地图", 0},
        {"from the second byte of a character", {{u"--title", straddling}}, "地图", -1},
        {"other letter case", {{u"--title", u"Loxtra CaseTest"}}, "loxtra casetest", -1},
        {"first listed of two",
         {{u"--title", u"地图 lower"}, {u"--title", u"地图 upper"}},
         "地图",
         1},
        {"contains before equals", {{u"--title", u"地图"}, {u"--title", u"百度地图"}}, "地图", 1},
        {"empty text: first with a title", {{u"--title", u"titled"}, {}}, "", 0},
        {"unmapped", {{u"--title", u"隐藏的地图", u"--no-map"}}, "隐藏的地图", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the windows of one case are destroyed before the next case
        // makes its own.
        std::vector<std::unique_ptr<ForeignWindow>> windows;
        for (const auto& arguments : c.windows) {
            windows.push_back(std::make_unique<ForeignWindow>(arguments));
            ASSERT_TRUE(windows.back()->started());
        }
        // Index -1 stands for the result 0, no window found. In "contains before equals" the exact
        // title lies below and the longer one on top, so index 1 wins: position counts, not the
        // closeness of the match.
        EXPECT_EQ(FindTopWindow(c.text),
                  c.found < 0 ? 0 : windows[static_cast<std::size_t>(c.found)]->window());
    }
}

TEST_F(WindowFinder, AHandleIsTakenWithoutListingWindows) {
    ForeignWindow foreign({u"--title", u"handles"});
    ASSERT_TRUE(foreign.started());
    // A leading number decides, even after a space or with other text behind it, and a child
    // window's handle is taken as well.
    struct Case {
        Text text;
        int handle;
    } cases[] = {
        {std::to_string(foreign.window()), foreign.window()},
        {std::to_string(foreign.child()), foreign.child()},
        {std::to_string(foreign.window()) + "号窗口", foreign.window()},
        {" " + std::to_string(foreign.window()) + "地图", foreign.window()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        EXPECT_EQ(FindTopWindow(c.text), c.handle);
        EXPECT_FALSE(ran) << "no events were handled";
        // The callback writes to the local flag by reference, so it must have run before this
        // iteration ends.
        ASSERT_TRUE(WaitUntil([&ran] { return ran; }));
    }
}

TEST_F(WindowFinder, HandlesEventsAfterEachWindowThatDoesNotMatch) {
    ForeignWindow lower({u"--title", u"地图 below"});
    ForeignWindow top({u"--title", u"on top"});
    ASSERT_TRUE(lower.started() && top.started());
    WindowList list;
    int count = EnumTopWindows(list);
    ASSERT_GE(count, 2);
    {
        QueueCounter counter;
        EXPECT_EQ(FindTopWindow("no window has this title"), 0);
        // Every listed window is a miss here, so the runs equal the count taken just before;
        // windows must not come or go in between.
        EXPECT_EQ(counter.runs(), count);
    }
    {
        QueueCounter counter;
        EXPECT_EQ(FindTopWindow("on top"), top.window());
        EXPECT_EQ(counter.runs(), 0) << "none after the match";
    }
    {
        QueueCounter counter;
        EXPECT_EQ(FindTopWindow("地图"), lower.window());
        // Only the window on top is passed over before the match, which gives one run.
        EXPECT_EQ(counter.runs(), 1);
    }
}

TEST_F(WindowFinder, EnumTopWindowsReplacesWhatTheListHeld) {
    ForeignWindow foreign({u"--title", u"记录", u"--class", u"RecordClass"});
    ASSERT_TRUE(foreign.started());
    WindowList list;
    // Three entries with the handle -1 go in beforehand; had the call appended instead of
    // replacing, the loop below would meet them.
    for (int i = 0; i < 3; ++i)
        list.push_back(std::make_unique<WindowRecord>(WindowRecord{-1, 0, 0, "old", "old"}));
    int count = EnumTopWindows(list);
    EXPECT_EQ(count, static_cast<int>(list.size()));
    for (const auto& record : list)
        EXPECT_NE(record->handle, -1);
    ASSERT_FALSE(list.empty());
    const WindowRecord& first = *list.front();
    EXPECT_EQ(first.handle, foreign.window());
    EXPECT_EQ(first.processId, foreign.pid());
    // The thread id is expected to equal the process id, as Linux numbers the first thread of a
    // process.
    EXPECT_EQ(first.threadId, foreign.pid());
    EXPECT_EQ(first.title, "记录");
    EXPECT_EQ(first.className, "RecordClass");
}

} // namespace
