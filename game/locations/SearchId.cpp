/*
 * Converts search ids to and from their text form, compares them, and joins a list of them into
 * one text.
 */
#include "game/locations/SearchId.h"

#include "engine/runtime/XmlValue.h"

namespace TarnelCore {

SearchId SearchId::Parse(const std::string & text)
{
    if (text.empty()) {
        return FromExtractId(0);
    }
    if (text[0] != '~') {
        return FromTextId(text);
    }
    int number = 0;
    // Everything after the "~" is read as the number; e.g. "~12" gives extract id 12.
    zyn::FromXml(text.substr(1), number);
    return FromExtractId(number);
}

std::string SearchId::ToString() const
{
    switch (m_Kind) {
    case ByTextId:
        return m_Text;
    case ByExtractId:
        return "~" + zyn::ToXml(m_Number);
    default:
        return std::string();
    }
}

bool SearchId::operator==(const SearchId & other) const
{
    if (m_Kind != other.m_Kind) {
        return false;
    }
    if (m_Kind == ByTextId) {
        return m_Text == other.m_Text;
    }
    // Kinds other than the two compare equal on kind alone.
    return m_Kind != ByExtractId || m_Number == other.m_Number;
}

std::string JoinSearchIds(const SearchIdList & ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // There is no comma before the first entry; e.g. text id "key" and extract id 5 give
        // "key,~5".
        text += (i == 0 ? "" : ",") + ids[i].ToString();
    }
    return text;
}

} // namespace TarnelCore
