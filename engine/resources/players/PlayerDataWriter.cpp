#include "engine/resources/players/PlayerDataWriter.h"

#include "engine/runtime/ExceptionStream.h"

namespace zyn {

PlayerDataWriter::PlayerDataWriter(PlayerDataStorage & storage, const std::string & name)
    : m_pStorage(&storage), m_Name(name)
{
    storage.LoadOrCreate(name, m_pRoot);
}

PlayerDataWriter::PlayerDataWriter(PlayerDataStorage & storage, const std::string & name, e_PlayerDataLoad & result)
    : m_pStorage(&storage), m_Name(name)
{
    result = storage.LoadOrRecover(name, m_pRoot);
    // Only Unreadable blocks Save: a Missing file has nothing to lose, and a Damaged one was
    // already moved aside.
    m_Unreadable = result == e_PlayerDataLoad::Unreadable;
}

void PlayerDataWriter::Save()
{
    if (m_Unreadable) {
        ExceptionStream() << "Player data \"" << m_pStorage->GetDataFilePath(m_Name)
                          << "\" could not be read and is kept unchanged." << ExceptionStreamEnd;
    }
    m_pStorage->Save(*m_pRoot, m_Name);
}

} // namespace zyn
