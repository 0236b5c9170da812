#pragma once

#include <string>

namespace zyn::test {

// Makes a file at path that exists but that no one, root included, can open: a Unix
// socket (open answers "No such device or address"). It stands for a file whose rights were
// taken away where a test cannot run as a user whom the rights hold back. Fails the test
// when it cannot be made.
void MakeUnopenableFile(const std::string & path);

// Whether path still is the file MakeUnopenableFile made.
bool IsUnopenableFile(const std::string & path);

} // namespace zyn::test
