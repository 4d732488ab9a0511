/*
 * Sets environment variables on construction and undoes it on destruction, remembering a variable
 * that was not set as nullopt so that it is unset again.
 */
#include "tests/support/scoped_environment.h"

#include <cstdlib>

namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value && !value->empty())
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedEnvironment::ScopedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& variables) {
    for (const auto& [name, value] : variables) {
        const char* now = std::getenv(name.c_str());
        earlier_.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
        Put(name, value);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    // Backwards, so that a name given twice ends with its value from before the first change.
    for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it)
        Put(it->first, it->second);
}
