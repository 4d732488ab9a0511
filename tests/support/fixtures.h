#pragma once
// Fixture files: small files beside the tests that use them, in tests/<folder>/fixtures/.

#include <string>

std::string FixturePath(const std::string& folder, const std::string& name);
// The file's bytes; an unreadable file fails the current test and gives the empty string.
std::string ReadFixture(const std::string& folder, const std::string& name);
