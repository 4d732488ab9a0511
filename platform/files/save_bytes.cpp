#include "platform/files.h"

#include "platform/core/codepage.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

Text GetProgramDirectory() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return LocalToAnsi(slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool SaveBytesToFile(const Text& path, const ByteSet& bytes) {
    int fd = open(AnsiToLocal(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && ok;
}
