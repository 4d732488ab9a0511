#include "platform/files/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

#include "platform/core/codepage.h"

namespace {

constexpr int kModeRewrite = 4;
constexpr std::size_t kBufferSize = 64 * 1024;

struct OpenFile {
    int fd = -1;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    std::size_t used = 0;
    bool failed = false;
};

struct FileTable {
    std::map<int, OpenFile> files;
    int nextNumber = 1;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

// The file last found: a file is mostly written line after line. Cleared when a file closes.
struct LastFound {
    int number = 0;
    OpenFile* file = nullptr;
};
LastFound lastFound;

OpenFile* Find(int fileNumber) {
    if (fileNumber != 0 && fileNumber == lastFound.number)
        return lastFound.file;
    auto& files = Table().files;
    auto it = files.find(fileNumber);
    if (it == files.end())
        return nullptr;
    lastFound = {fileNumber, &it->second};
    return &it->second;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Hands the buffered bytes to the system; a failure sticks to the file.
void Flush(OpenFile& file) {
    if (!file.failed && !WriteAll(file.fd, file.buffer.get(), file.used))
        file.failed = true;
    file.used = 0;
}

} // namespace

int FileOpen(const Text& name, int mode, int /*share*/) {
    if (name.empty() || mode != kModeRewrite)
        return 0;
    // Without waiting: a pipe that no program reads would hold the open for good; it fails at once.
    int fd = open(AnsiToLocal(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK,
                  0666);
    if (fd < 0)
        return 0;
    // Once open, writes wait as usual, so that a reader slower than the export still gets it all.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return 0;
    }
    auto& table = Table();
    int number = table.nextNumber++;
    table.files[number].fd = fd;
    return number;
}

bool FileSeekStart(int fileNumber) {
    OpenFile* file = Find(fileNumber);
    if (!file)
        return false;
    Flush(*file);
    return lseek(file->fd, 0, SEEK_SET) == 0;
}

bool FileWriteLines(int fileNumber, std::initializer_list<std::string_view> pieces) {
    OpenFile* file = Find(fileNumber);
    if (!file)
        return false;
    std::size_t size = 2;
    for (std::string_view piece : pieces)
        size += piece.size();
    if (file->used + size > kBufferSize)
        Flush(*file);
    if (size > kBufferSize) {
        // A line longer than the buffer goes to the system as it is.
        for (std::string_view piece : pieces)
            if (!file->failed && !WriteAll(file->fd, piece.data(), piece.size()))
                file->failed = true;
        if (!file->failed && !WriteAll(file->fd, "\r\n", 2))
            file->failed = true;
        return !file->failed;
    }
    char* out = file->buffer.get() + file->used;
    for (std::string_view piece : pieces) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    *out++ = '\r';
    *out++ = '\n';
    file->used = static_cast<std::size_t>(out - file->buffer.get());
    return !file->failed;
}

bool FileWriteLines(int fileNumber, std::string_view text) {
    return FileWriteLines(fileNumber, {text});
}

bool FileClose(int fileNumber) {
    OpenFile* file = Find(fileNumber);
    if (!file)
        return false;
    Flush(*file);
    bool ok = !file->failed;
    if (close(file->fd) != 0)
        ok = false;
    Table().files.erase(fileNumber);
    lastFound = {};
    return ok;
}
