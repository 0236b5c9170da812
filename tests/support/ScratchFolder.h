#pragma once

#include "support/TempFolder.h"

#include <string>

namespace zyn::test {

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder & operator=(const ScratchFolder &) = delete;

    const std::string & Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string operator/(const std::string & relative) const { return m_Path + "/" + relative; }

    // Writes a file (creating its folders) and returns its path.
    std::string Write(const std::string & relative, const std::string & content) const;

private:
    std::string m_Path;
};

} // namespace zyn::test
