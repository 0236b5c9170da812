/*
 * Converts layer ids between text and LocLayerId: a number is written with a leading "~", and any
 * other text is a name.
 */
#include "game/locations/LocLayerId.h"

#include "engine/runtime/XmlValue.h"

namespace TarnelCore {

std::string MakeLocLayerId(int number)
{
    return "~" + zyn::ToXml(number);
}

LocLayerId ParseLocLayerId(const std::string & text)
{
    LocLayerId id;
    // Empty text also counts as a number and keeps the default 0.
    if (text.empty() || text[0] == '~') {
        id.kind = LocLayerId::ByNumber;
        if (!text.empty()) {
            // Parses what follows the "~", so "~17" gives 17.
            zyn::FromXml(text.substr(1), id.number);
        }
        return id;
    }
    id.name = text;
    return id;
}

std::string FormatLocLayerId(const LocLayerId & id)
{
    switch (id.kind) {
    case LocLayerId::ByName:
        return id.name;
    case LocLayerId::ByNumber:
        return MakeLocLayerId(id.number);
    // A kind outside the enum writes as an empty string.
    default:
        return std::string();
    }
}

} // namespace TarnelCore
