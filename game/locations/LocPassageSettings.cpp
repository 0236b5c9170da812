/*
 * Reads and writes a passage's settings keys, and turns the words of a text into a swipe
 * direction. Read fills every field and, when "SwipeDirection" gives 0, 0, takes the direction
 * from the words of the cursor name instead. Write leaves that key out when it equals what the
 * cursor name would give, so a file holds it only where it adds something. ContainsAny and
 * ReadDirection are helpers for these two.
 */
#include "game/locations/LocPassageSettings.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/XmlValue.h"

#include <initializer_list>

namespace TarnelCore {
namespace {

// Each word is matched as a substring anywhere in the text, so "upstairs" counts as "up". The
// first word found ends the search with true, and an empty word list gives false.
bool ContainsAny(const std::string & text, std::initializer_list<const char *> words)
{
    for (const char * word : words) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// "x, y"; anything else reads as 0, 0.
zyn::PointT<int> ReadDirection(const std::string & text)
{
    // The text is split at its first comma: "2, 0" gives x 2 and y 0. A text with no comma, or
    // with either half that FromXml cannot read, gives 0, 0, which Read treats as unset.
    const std::size_t comma = text.find(',');
    zyn::PointT<int> direction;
    if (comma == std::string::npos || !zyn::FromXml(text.substr(0, comma), direction.x) ||
        !zyn::FromXml(text.substr(comma + 1), direction.y)) {
        return zyn::PointT<int>();
    }
    return direction;
}

} // namespace

zyn::PointT<int> LocPassageSettings::SwipeDirectionFromText(const std::string & text)
{
    // The text is lowered once, so the checks below ignore letter case.
    const std::string lower = zyn::CharConv::ToLower(text);
    zyn::PointT<int> direction;
    if (ContainsAny(lower, {"up", "forward", "north"})) {
        direction.y = 1;
    }
    // This check runs after the "up" one, so a text holding both words, such as "up_down", ends
    // with y -1.
    if (ContainsAny(lower, {"down", "back", "south"})) {
        direction.y = -1;
    }
    // Right-hand words give a negative x; a left-hand word checked next replaces it.
    if (ContainsAny(lower, {"right", "east"})) {
        direction.x = -1;
    }
    // The zero test makes sure no text gives 0, 0: an empty text gives 1, 0, "cursor_up" gives 0,
    // 1, and "downright" gives -1, -1.
    if (ContainsAny(lower, {"left", "west"}) || (direction.x == 0 && direction.y == 0)) {
        direction.x = 1;
    }
    return direction;
}

void LocPassageSettings::Read(const zyn::XmlNode & node)
{
    LocObjectSettings::Read(node);
    m_GotoLocation = node.GetString("GotoLocation", std::string());
    m_InitiallyOpen = node.GetValue("InitiallyOpen", false);
    m_ClosedCadiSound = node.GetString("ClosedCadiSound", std::string());
    m_EnterCadiSound = node.GetString("EnterCadiSound", std::string());
    m_CursorName = node.GetString("CursorName", std::string());
    // A missing key reads as "", which ReadDirection turns into 0, 0.
    m_SwipeDirection = ReadDirection(node.GetString("SwipeDirection", std::string()));
    // The fallback needs m_CursorName, so the cursor name must be read before this line.
    if (m_SwipeDirection == zyn::PointT<int>()) {
        m_SwipeDirection = SwipeDirectionFromText(m_CursorName);
    }
}

void LocPassageSettings::Write(zyn::XmlNode & node) const
{
    LocObjectSettings::Write(node);
    node.SetString("GotoLocation", m_GotoLocation);
    if (m_InitiallyOpen) {
        node.SetValue("InitiallyOpen", true);
    }
    if (!m_ClosedCadiSound.empty()) {
        node.SetString("ClosedCadiSound", m_ClosedCadiSound);
    }
    if (!m_EnterCadiSound.empty()) {
        node.SetString("EnterCadiSound", m_EnterCadiSound);
    }
    // Read rebuilds the same value from CursorName when the key is absent, so the key is written
    // only when it differs from that.
    if (m_SwipeDirection != SwipeDirectionFromText(m_CursorName)) {
        node.SetString("SwipeDirection", std::to_string(m_SwipeDirection.x) + ", " + std::to_string(m_SwipeDirection.y));
    }
    node.SetString("CursorName", m_CursorName);
}

} // namespace TarnelCore
