#include "platform/files/file_replacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/codepage.h"

namespace {

// The permissions a newly created file gets.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The path that links lead to, as the system follows them; the last one may name a file not
// there yet. Empty for a loop of links or one that cannot be read.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char next[PATH_MAX];
        ssize_t n = readlink(path.c_str(), next, sizeof next);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof next)
            return {};
        std::string link(next, static_cast<std::size_t>(n));
        auto slash = path.rfind('/');
        path = link.front() == '/' || slash == std::string::npos ? link
                                                                 : path.substr(0, slash + 1) + link;
    }
    return {};
}

// Writes the bytes of `from` over those of `to`, keeping its inode. The room for a longer content
// is taken first, so a full disk fails before the old content is touched.
bool CopyOver(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat source {};
    struct stat target {};
    bool ok = out >= 0 && fstat(in, &source) == 0 && fstat(out, &target) == 0 &&
              S_ISREG(target.st_mode) &&
              (source.st_size <= target.st_size ||
               posix_fallocate(out, target.st_size, source.st_size - target.st_size) == 0);
    for (off_t left = source.st_size; ok && left > 0;) {
        ssize_t n = sendfile(out, in, nullptr, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        left -= n;
    }
    ok = ok && ftruncate(out, source.st_size) == 0 && fsync(out) == 0;
    if (out >= 0 && close(out) != 0)
        ok = false;
    close(in);
    return ok;
}

} // namespace

FileReplacement::FileReplacement(const Text& target) : target_(target) {
    if (target_.empty())
        return;
    std::string local = AnsiToLocal(target_);
    std::string followed = FollowLinks(local);
    if (followed.empty())
        return;
    if (followed != local) {
        // Replace the file the link names and keep the link.
        local = followed;
        target_ = LocalToAnsi(local);
    }
    mode_t mode = NewFileMode();
    struct stat info {};
    bool exists = stat(local.c_str(), &info) == 0;
    if (exists) {
        if (!S_ISREG(info.st_mode)) {
            writeName_ = target;
            return;
        }
        if (access(local.c_str(), W_OK) != 0)
            return;
        mode = info.st_mode & 07777;
        inPlace_ = info.st_nlink > 1;
    }
    // "/" never occurs inside a double-byte character, so the folder is cut off byte-wise. The
    // temporary name has a length of its own: the target's name may take all the room there is.
    auto slash = target_.rfind('/');
    Text folder = slash == Text::npos ? Text() : target_.substr(0, slash + 1);
    Text pattern = ConcatTexts(folder, ".loxtra-XXXXXX");
    std::string localPattern = AnsiToLocal(pattern);
    int fd = mkostemp(localPattern.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    // What is renamed into place takes over the old file's owner and group where allowed (root may
    // give both, others the group when they belong to it) and its permissions. A temporary that is
    // only copied from stays the program's own.
    if (!inPlace_) {
        if (exists && fchown(fd, info.st_uid, info.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), info.st_gid);
        fchmod(fd, mode);
    }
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
    // Renaming would give the other names of a hard-linked file the old content for good.
    if (inPlace_)
        return CopyOver(AnsiToLocal(writeName_), AnsiToLocal(target_));
    bool ok = rename(AnsiToLocal(writeName_).c_str(), AnsiToLocal(target_).c_str()) == 0;
    if (ok)
        temporary_ = false;
    return ok;
}
