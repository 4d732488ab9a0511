#include "platform/file_replacement.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"

namespace {

// The permissions a newly created file gets.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileReplacement::FileReplacement(const Text& target) : target_(target) {
    if (target_.empty())
        return;
    std::string local = AnsiToLocal(target_);
    struct stat info{};
    if (lstat(local.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace the file the link points to and keep the link.
        char resolved[PATH_MAX];
        if (!realpath(local.c_str(), resolved))
            return;
        local = resolved;
        target_ = LocalToAnsi(local);
    }
    mode_t mode = NewFileMode();
    if (stat(local.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            writeName_ = target_;
            return;
        }
        if (access(local.c_str(), W_OK) != 0)
            return;
        mode = info.st_mode & 07777;
    }
    // "/" never occurs inside a double-byte character, so the folder is cut off byte-wise.
    auto slash = target_.rfind('/');
    Text folder = slash == Text::npos ? Text() : target_.substr(0, slash + 1);
    Text name = slash == Text::npos ? target_ : target_.substr(slash + 1);
    Text pattern = ConcatTexts(folder, ".", name, ".XXXXXX");
    std::string localPattern = AnsiToLocal(pattern);
    int fd = mkostemp(localPattern.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    fchmod(fd, mode);
    close(fd);
    // mkostemp filled in the six ASCII characters at the end.
    pattern.replace(pattern.size() - 6, 6, localPattern.substr(localPattern.size() - 6));
    writeName_ = pattern;
    temporary_ = true;
}

FileReplacement::~FileReplacement() {
    if (temporary_)
        unlink(AnsiToLocal(writeName_).c_str());
}

bool FileReplacement::Commit() {
    if (!temporary_)
        return !writeName_.empty();
    bool ok = rename(AnsiToLocal(writeName_).c_str(), AnsiToLocal(target_).c_str()) == 0;
    if (ok)
        temporary_ = false;
    return ok;
}
