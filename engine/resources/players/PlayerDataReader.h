#pragma once

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <string>

namespace zyn {

// One player document opened for reading. A missing document reads as an empty root element
// named like the document. Copies share the XML tree.
class PlayerDataReader {
public:
    // Throws when the document exists but cannot be loaded.
    PlayerDataReader(const PlayerDataStorage & storage, const std::string & name);
    // Recovers from a document that cannot be loaded (PlayerDataStorage::LoadOrRecover)
    // and stores how the document was obtained.
    PlayerDataReader(const PlayerDataStorage & storage, const std::string & name, e_PlayerDataLoad & result);

    const XmlNode & Xml() const { return *m_pRoot; }

private:
    const PlayerDataStorage * m_pStorage;
    std::string m_Name;
    RefCounterPtr<XmlNode> m_pRoot;
};

} // namespace zyn
