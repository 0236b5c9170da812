#include "support/TrophyData.h"

namespace zyn::test {

std::string TrophiesProject(const std::string & trophies, const std::string & rest)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<project><Trophies>" + trophies + "</Trophies>" + rest +
           "</project>\n";
}

std::string Trophy(const std::string & name, const std::string & keys)
{
    return "<" + name + ">" + keys + "</" + name + ">";
}

} // namespace zyn::test
