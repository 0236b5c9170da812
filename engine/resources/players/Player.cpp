/*
 * Builds a player from an identifier and a trimmed, non-empty name, with a data storage that
 * refers back to the player, and names the player's folder.
 */
#include "engine/resources/players/Player.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {

Player::Player(const Guid & id, const std::string & name)
    : m_Id(id), m_Name(TrimString(" ", name)), m_DataStorage(*this)
{
    if (m_Name.empty()) {
        ExceptionStream() << "Error creating new player with empty name." << ExceptionStreamEnd;
    }
}

std::string Player::GetFolderName() const
{
    // An empty folder name means the identifier's own string form from GuidFactory.
    return m_FolderName.empty() ? GuidFactory::Instance().GuidToString(m_Id) : m_FolderName;
}

} // namespace zyn
