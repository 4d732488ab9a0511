/*
 * Locates fixtures under the source directory given by LOXTRA_SOURCE_DIR and reads them whole.
 */
#include "tests/support/fixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

std::string FixturePath(const std::string& folder, const std::string& name) {
    return std::string(LOXTRA_SOURCE_DIR) + "/tests/" + folder + "/fixtures/" + name;
}

std::string ReadFixture(const std::string& folder, const std::string& name) {
    const std::string path = FixturePath(folder, name);
    // Binary mode and stream buffer iterators keep each byte, including whitespace and line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "fixture not readable: " << path;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
