/*
 * Reads decimal int32 values from text with a string stream, giving a caller's default where none
 * can be read.
 */
#include "game/services/ParseInt.h"

#include "engine/runtime/StringUtils.h"

#include <sstream>

namespace TarnelCore {

std::int32_t ParseInt(const std::string & text, std::int32_t defaultValue)
{
    std::istringstream stream(text);
    std::int32_t value = 0;
    // A failed read gives defaultValue, as for "abc" or a value beyond int32 such as "3000000000";
    // "12ab" gives 12.
    if (!(stream >> value)) {
        return defaultValue;
    }
    return value;
}

void ParseIntList(const std::string & text, std::vector<std::int32_t> & out, std::int32_t defaultValue)
{
    std::istringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        out.push_back(ParseInt(zyn::TrimString(" \t\r\n", item), defaultValue));
    }
    // getline yields no item after a final ",": "1,,2," gives 1, default and 2 from the loop and
    // the last default here.
    if (!text.empty() && text.back() == ',') {
        out.push_back(defaultValue);
    }
}

} // namespace TarnelCore
