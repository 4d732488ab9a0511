/*
 * Writes the bytes straight into the target, looping until done or an error.
 */
#include "platform/files/save_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/codepage.h"

bool SaveBytesToFile(const Text& path, const ByteSet& bytes) {
    int fd = open(AnsiToLocal(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // A write may be partial, so each round resumes at done.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // close stands first so that it runs even after a failed write.
    return close(fd) == 0 && ok;
}
