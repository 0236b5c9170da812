#pragma once

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <string>

namespace zyn {

// One player document opened for change. A missing document starts as an empty root
// element named like the document. Nothing is written unless Save is called. Copies share
// the XML tree.
class PlayerDataWriter {
public:
    // Throws when the document exists but cannot be loaded.
    PlayerDataWriter(PlayerDataStorage & storage, const std::string & name);
    // Recovers from a document that cannot be loaded (PlayerDataStorage::LoadOrRecover)
    // and stores how the document was obtained.
    PlayerDataWriter(PlayerDataStorage & storage, const std::string & name, e_PlayerDataLoad & result);

    XmlNode & Xml() { return *m_pRoot; }
    const XmlNode & Xml() const { return *m_pRoot; }
    // Writes the document. A writer whose file could not be read refuses with an Exception,
    // so that its stand-in never replaces a file that may still be whole.
    void Save();
    // Whether the file could not be read when the writer opened it (a recovering writer).
    bool IsUnreadable() const { return m_Unreadable; }

private:
    PlayerDataStorage * m_pStorage;
    std::string m_Name;
    RefCounterPtr<XmlNode> m_pRoot;
    bool m_Unreadable = false;
};

} // namespace zyn
