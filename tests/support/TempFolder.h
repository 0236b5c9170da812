#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder & operator=(const TempFolder &) = delete;

    const std::string & Path() const { return m_Path; }
    // Path() + "/" + name.
    std::string operator/(const std::string & name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Whole-file helpers that bypass the engine, so that tests check it against the system.
std::string ReadFileBytes(const std::string & path);
void WriteFileBytes(const std::string & path, const std::string & bytes);

} // namespace zyn::test
