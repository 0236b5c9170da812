#pragma once

#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <string>

namespace zyn::test {

// Fresh engine singletons whose resource loader reads a new, empty data folder.
class GameDataFolder {
public:
    GameDataFolder();
    ~GameDataFolder();
    GameDataFolder(const GameDataFolder &) = delete;
    GameDataFolder & operator=(const GameDataFolder &) = delete;

    const std::string & Path() const { return m_Data.Path(); }
    // Writes a loose file of the data tree ("xml/text_framework.xml") and returns its path.
    std::string Write(const std::string & relative, const std::string & bytes) const;

private:
    ScopedDataLocation m_Location{false};
    TempFolder m_Data;
};

// A text document: the body inside the root element "Texts".
std::string TextDocument(const std::string & body);

} // namespace zyn::test
