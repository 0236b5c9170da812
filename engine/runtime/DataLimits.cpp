#include "engine/runtime/DataLimits.h"

#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <cctype>

namespace zyn {
namespace {

// What the readers do with a number outside its limits: most take it as it stands, so that
// data that worked before still plays the same; the log tells the game maker.
const char c_AsWritten[] = "it is used as written";
// The script limits: data cannot switch them off.
const char c_DefaultLimit[] = "the default limit is used";

// The file name of a document by its root element: "Levels" is xml/levels.xml.
std::string ShownDocument(std::string root)
{
    std::transform(root.begin(), root.end(), root.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return root;
}

} // namespace

const std::vector<DataLimit> & DataLimits::All()
{
    static const std::vector<DataLimit> s_Limits = {
        // Every object, screen and popup of the settings documents.
        {"", "TObject Width", "`Width` of an object, screen or popup", false, 0, 100000, c_AsWritten},
        {"", "TObject Height", "`Height` of an object, screen or popup", false, 0, 100000, c_AsWritten},
        {"", "TObject Alpha", "`Alpha` of an object", false, 0, 1, c_AsWritten},
        {"framework", "Transparency", "`Transparency` of `PauseShade`", false, 0, 1, c_AsWritten},
        {"project", "WrongClicksCount", "`WrongClicksCount`", true, 1, 1000, c_AsWritten},
        {"project", "Unlock cost", "a price of `BoxUnlockCost`", true, 0, 1000000000, c_AsWritten},
        {"project", "MaxZoom", "`MaxZoom`", false, 1, 100, c_AsWritten},
        {"project", "CloseupShadeAlpha", "`CloseupShadeAlpha`", false, 0, 1, c_AsWritten},
        {"project", "PlayStartHour", "`PlayStartHour`", true, 0, 24, c_AsWritten},
        {"project", "PlayEndHour", "`PlayEndHour`", true, 0, 24, c_AsWritten},
        {"project", "HOCount", "`HOCount`", true, 1, 1000, c_AsWritten},
        {"project", "PerfectLevelsCount", "`PerfectLevelsCount`", true, 1, 1000, c_AsWritten},
        {"project", "TrophyCount", "`TrophyCount`", true, 1, 1000, c_AsWritten},
        {"project", "Objects", "`Objects` of `Frenzy`", true, 1, 1000, c_AsWritten},
        {"project", "ScriptInstructionLimit", "`ScriptInstructionLimit`", true, 1, 2147483647, c_DefaultLimit},
        {"project", "ScriptMemoryLimit", "`ScriptMemoryLimit`", true, 1, 2147483647, c_DefaultLimit},
        {"Levels", "ObjectCount", "`ObjectCount`", true, 1, 1000, c_AsWritten},
        {"sfx", "Volume", "`Volume`", false, 0, 100, c_AsWritten},
    };
    return s_Limits;
}

const DataLimit * DataLimits::Find(const std::string & root, const std::string & element)
{
    const std::vector<DataLimit> & limits = All();
    const auto found = std::find_if(limits.begin(), limits.end(), [&](const DataLimit & limit) {
        return limit.element == element && (limit.document.empty() || limit.document == root);
    });
    return found == limits.end() ? nullptr : &*found;
}

std::string DataLimits::ShownFile(const DataLimit & limit)
{
    return limit.document.empty() ? "every settings file" : "`xml/" + ShownDocument(limit.document) + ".xml`";
}

std::string DataLimits::ShownKind(const DataLimit & limit)
{
    return NumberWithinKind(limit.low, limit.high, limit.whole);
}

} // namespace zyn
