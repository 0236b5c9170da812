/*
 * Loads one named player document into an XML root at construction, either strictly or with
 * recovery.
 */
#include "engine/resources/players/PlayerDataReader.h"

namespace zyn {

PlayerDataReader::PlayerDataReader(const PlayerDataStorage & storage, const std::string & name)
    : m_pStorage(&storage), m_Name(name)
{
    storage.LoadOrCreate(name, m_pRoot);
}

PlayerDataReader::PlayerDataReader(const PlayerDataStorage & storage, const std::string & name,
    e_PlayerDataLoad & result)
    : m_pStorage(&storage), m_Name(name)
{
    // The storage's outcome is handed back to the caller.
    result = storage.LoadOrRecover(name, m_pRoot);
}

} // namespace zyn
