/*
 * Resolves the /proc link to the executable and drops the file name.
 */
#include "platform/files/program_directory.h"

#include <climits>
#include <string>
#include <unistd.h>

#include "platform/core/codepage.h"

Text GetProgramDirectory() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0)
        return ".";
    // readlink writes no terminator, so n gives the length.
    std::string path(buffer, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return LocalToAnsi(slash == 0 ? std::string("/") : path.substr(0, slash));
}
