// Hands arbitrary text to every parser of short values that game data and command lines
// carry: coordinates, resolutions, XML values and lists, bounded numbers, XML paths, GUIDs,
// text macros, command lines and resource locators. Each may refuse the text, never crash.
#include "FuzzSupport.h"

#include "engine/graphics/view/CoordParser.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/resources/TextMacros.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/CommandLineParser.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlPath.h"
#include "engine/runtime/XmlValue.h"
#include "engine/shell/VideoMode.h"

#include <vector>

namespace {

void ParseCoordinates(const std::string & text)
{
    using zyn::impl::CoordParser;
    zyn::e_RelPos origin{};
    float value = 0;
    CoordParser::ParseRelPosString(true, text, origin, value);
    zyn::RelPosOrigin origins{};
    zyn::PointT<float> point;
    CoordParser::ParseXYString(text, &origins, &point);
    zyn::RectPlacement placement;
    CoordParser::ParseXYString(text, placement);
    CoordParser::ParseCenterPosString(text, value);
    CoordParser::ParseSTString(text, point);
    CoordParser::ParseScaleString(text, point);
    float minimum = 0;
    float maximum = 0;
    CoordParser::ParseRange(text, 1.0f, &minimum, &maximum);
    CoordParser::ParseRandomRange(text, 1.0f);
}

void ParseXmlValues(const std::string & text)
{
    int integer = 0;
    long long wide = 0;
    float single = 0;
    double twice = 0;
    bool flag = false;
    zyn::Color color;
    zyn::Guid guid;
    zyn::PointT<float> point;
    std::vector<int> wholes;
    std::vector<float> numbers;
    zyn::FromXml(text, wholes);
    zyn::FromXml(text, numbers);
    zyn::ReadsNumberWithin<0, 60>(text);
    zyn::FromXml(text, integer);
    zyn::FromXml(text, wide);
    zyn::FromXml(text, single);
    zyn::FromXml(text, twice);
    zyn::FromXml(text, flag);
    zyn::FromXml(text, color);
    zyn::FromXml(text, guid);
    zyn::FromXml(text, point);
    zyn::GuidFactory::Instance().StringToGuid(text, guid);
}

// The text split at blanks is a command line of the game's switches and one parameter.
void ParseCommandLine(const std::string & text)
{
    std::vector<std::string> words;
    zyn::SplitString(text, words, ' ');
    std::vector<const char *> arguments = {"brimlock"};
    for (const std::string & word : words) {
        arguments.push_back(word.c_str());
    }
    zyn::CommandLineParser parser;
    zyn::CommandLineOption debug(parser, "debug", false);
    zyn::CommandLineOption renderer(parser, "renderer", true);
    zyn::CommandLineParameter parameter(parser);
    parser.ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

void ParseLocator(const std::string & text)
{
    if (!zyn::ResourceLocator::IsValidLocatorString(text)) {
        return;
    }
    const zyn::ResourceLocator locator(text);
    locator.GetPackageName();
    locator.GetFilePath();
    locator.Localize("EN").PlatformIndepenent().Compare(locator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    static const bool s_Scratch = [] {
        zyn::fuzz::QuietLog();
        // The player name of a macro comes from the player list, read from the data location.
        zyn::ApplicationDataStorage::Instance().SetCustomLocation(zyn::fuzz::ScratchFolder::Path());
        return true;
    }();
    (void)s_Scratch;
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        // The texts that macros name are not there: they stay as written.
        zyn::PrepareText(text);
    } catch (const zyn::Exception &) {
    }
    ParseCoordinates(text);
    ParseXmlValues(text);
    ParseCommandLine(text);
    try {
        // A valid locator may lose its validity when localised or made platform-independent
        // ("a/{os}/b" becomes "a//b"): that is refused with an exception, as any bad locator.
        ParseLocator(text);
        const zyn::XmlPath path(text);
        path.String();
        const std::size_t comma = text.find(',');
        zyn::ParseResolutionsString(text.substr(0, comma), comma == std::string::npos ? "" : text.substr(comma + 1),
                                    text, 32);
        zyn::ReadsFixedModes(text);
    } catch (const zyn::Exception &) {
    }
    return 0;
}
