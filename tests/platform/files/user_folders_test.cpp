/*
 * Checks the desktop folder lookup against throwaway home directories, reached by pointing HOME
 * and XDG_CONFIG_HOME at them.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/core/qt_text.h"
#include "platform/files/user_folders.h"

namespace {

struct DesktopCase {
    const char* name;
    const char16_t* userDirs; // user-dirs.dirs, nullptr for none
    const char16_t* created;  // below HOME, nullptr for nothing
    const char16_t* expected; // below HOME, nullptr for the empty text
};

const DesktopCase kCases[] = {
    {"the default desktop", nullptr, u"Desktop", u"Desktop/"},
    {"a configured desktop", u"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", u"桌面", u"桌面/"},
    {"no desktop folder", nullptr, nullptr, nullptr},
};

TEST(SpecialFolder, DesktopWithTrailingSlash) {
    // The environment belongs to the whole process, so the old values are kept for the end of the
    // test.
    QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new home, so a folder made for one case cannot satisfy the next.
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        // Without this, a configuration folder set in the caller's environment could decide the
        // result.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        QDir(home.path()).mkpath(QStringLiteral(".config"));
        if (c.userDirs) {
            QFile file(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QString::fromUtf16(c.userDirs).toUtf8());
        }
        if (c.created)
            QDir(home.path()).mkpath(QString::fromUtf16(c.created));
        // A desktop folder that does not exist gives the empty text, not a path to it.
        Text expected =
            c.expected ? FromQString(home.path() + u'/' + QString::fromUtf16(c.expected)) : Text();
        EXPECT_EQ(GetSpecialFolder(kFolderDesktop), expected);
    }
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(SpecialFolder, OtherFoldersAreUnknown) {
    EXPECT_EQ(GetSpecialFolder(0), Text());
}

} // namespace
