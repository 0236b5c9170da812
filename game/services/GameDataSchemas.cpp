#include "game/services/GameDataSchemas.h"

#include "engine/resources/EngineDataSchemas.h"

namespace TarnelCore {
namespace {

using zyn::e_XmlText;
// Each element of the schemas below.
using E = zyn::XmlSchemaElement;

// What an animation case reads, on the object itself and on each Case.
std::vector<std::string> CaseChildren()
{
    return {"CaseName", "Melting", "AlwaysRender", "CadiEvent", "TimelineAnimation",
            "CaseHidden", "WasStarted", "Started", "Paused", "StopFrame"};
}

std::vector<std::string> ObjectChildren()
{
    std::vector<std::string> children = {
        // Every object.
        "ScriptName", "InitiallyExisting", "ClickSite", "Optional", "Attributes", "EffectsLayer", "TextId",
        "MultiPos", "Motion", "SelectedMultiPosition",
        // Search objects.
        "ThumbnailImage",
        // Animations.
        "StartCondition", "StartConditionParam", "MultiStart", "AnimationCases",
        // Passages.
        "GotoLocation", "InitiallyOpen", "ClosedCadiSound", "EnterCadiSound", "CursorName", "SwipeDirection"};
    for (const std::string & name : CaseChildren()) {
        children.push_back(name);
    }
    return children;
}

} // namespace

const zyn::XmlSchema & GameDataSchemas::Levels()
{
    static const zyn::XmlSchema schema(
        "Levels", {E::Holder("Levels", {"Location*"}),
                   E::Holder("Location*", {"LocationName", "Level*"}),
                   E::Text("LocationName"),
                   E::Holder("Level*", {"LevelName", "HOTask", "LuaScript", "CheatLuaScript"}),
                   E::Text("LevelName"),
                   E::Text("LuaScript"),
                   E::Text("CheatLuaScript"),
                   E::Holder("HOTask", {"TaskType", "SearchPool", "RandomSubSet", "SearchTask*"}),
                   E::Text("TaskType"),
                   E::Text("RandomSubSet", e_XmlText::Whole),
                   E::Holder("SearchTask*", {"SearchBlock"}),
                   E::Holder("SearchPool", {"TotalCount", "Shuffle", "SearchBlock"}),
                   E::Text("TotalCount", e_XmlText::Whole),
                   E::Text("Shuffle", e_XmlText::Flag),
                   E::Holder("SearchBlock", {"Name", "SearchIds", "UseSubSet", "ObjectCount", "Optional"}),
                   E::Text("Name"),
                   E::Text("SearchIds"),
                   E::Text("UseSubSet", e_XmlText::Flag),
                   E::Text("ObjectCount", e_XmlText::Whole),
                   E::Text("Optional", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationCatalogue()
{
    static const zyn::XmlSchema schema("Locations", {E::Holder("Locations", {"StartLocation", "Location"}),
                                                     E::Text("StartLocation").ReferringTo("location"),
                                                     E::Holder("Location", {"Name", "Source", "Location"}),
                                                     E::Text("Name").Defining("location"),
                                                     E::Text("Source")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationDescription()
{
    static const zyn::XmlSchema schema(
        "Location", {E::Holder("Location", {"Group", "ExtractWarnings"}),
                     E::Open("ExtractWarnings"),
                     E::Holder("Group", {"Type", "Name", "ExtractId", "Source", "Position", "MultiPosition", "Group"}),
                     E::Text("Type"),
                     E::Text("Name"),
                     E::Text("ExtractId", e_XmlText::Whole),
                     E::Text("Source"),
                     E::Text("Position"),
                     E::Text("MultiPosition", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationExtension()
{
    static const zyn::XmlSchema schema(
        "*", {E::Holder("*", {"Group"}),
              E::Holder("Group", {"Name", "Clonable", "GroupExt", "Type", "ExtractId", "Source", "Position",
                                  "MultiPosition", "Group"}),
              E::Holder("GroupExt",
                        {"Type", "Name", "ExtractId", "Source", "Position", "MultiPosition", "Group", "InsertBefore"}),
              E::Text("Name"),
              E::Text("Clonable", e_XmlText::Flag),
              E::Text("Type"),
              E::Text("ExtractId", e_XmlText::Whole),
              E::Text("Source"),
              E::Text("Position"),
              E::Text("MultiPosition", e_XmlText::Flag),
              E::Text("InsertBefore")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationQuads()
{
    static const zyn::XmlSchema schema(
        "*", {E::Holder("*", {"Group"}),
              E::Holder("Group", {"PackedSource", "PackedRects", "AutoMaskSource", "Optional", "Group"}),
              E::Text("PackedSource"),
              E::Text("PackedRects"),
              E::Text("AutoMaskSource"),
              E::Text("Optional", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationSettings()
{
    static const zyn::XmlSchema schema(
        "Settings", zyn::EngineDataSchemas::WithTimeline({E::Holder("Settings", {"Dimensions", "OriginalDimensions", "Options", "NightMode", "CADIEnvironment",
                                         "Particles", "Object#"}),
                     E::Text("Dimensions"),
                     E::Text("OriginalDimensions"),
                     E::Holder("Options", {"ZoomEnabled"}),
                     E::Text("ZoomEnabled", e_XmlText::Flag),
                     E::Text("NightMode", e_XmlText::Flag),
                     E::Open("CADIEnvironment"),
                     E::Holder("Particles", {"ParticleSample"}),
                     E::Holder("ParticleSample", {"Name", "File", "Emitter", "Layer", "Position", "Scaling", "Rotation",
                                               "StartDelay", "RestartDelay", "Infinite", "Optional", "Binded",
                                               "Persistent", "StartCondition", "CadiStart"}),
                     E::Text("Name"),
                     E::Text("File"),
                     E::Text("Emitter"),
                     E::Text("Layer"),
                     E::Text("Position"),
                     E::Text("Scaling", e_XmlText::Number),
                     E::Text("Rotation", e_XmlText::Number),
                     E::Text("StartDelay", e_XmlText::Number),
                     E::Text("RestartDelay", e_XmlText::Number),
                     E::Text("Infinite", e_XmlText::Flag),
                     E::Text("Optional", e_XmlText::Flag),
                     E::Text("Binded", e_XmlText::Flag),
                     E::Text("Persistent", e_XmlText::Flag),
                     E::Text("StartCondition"),
                     E::Text("CadiStart"),
                     E::Holder("Object#", ObjectChildren()),
                     E::Text("ScriptName"),
                     E::Text("InitiallyExisting", e_XmlText::Flag),
                     E::Text("ClickSite", e_XmlText::Flag),
                     E::Open("Attributes"),
                     E::Text("EffectsLayer"),
                     E::Text("TextId"),
                     E::Open("MultiPos"),
                     E::Open("Motion"),
                     E::Text("SelectedMultiPosition", e_XmlText::Whole),
                     E::Text("ThumbnailImage"),
                     E::Text("StartConditionParam"),
                     E::Text("MultiStart", e_XmlText::Flag),
                     E::Holder("AnimationCases", {"Case"}),
                     E::Holder("Case", CaseChildren()),
                     E::Text("CaseName"),
                     E::Text("Melting", e_XmlText::Flag),
                     E::Text("AlwaysRender", e_XmlText::Flag),
                     E::Text("CadiEvent"),
                     E::Text("CaseHidden", e_XmlText::Flag),
                     E::Text("WasStarted", e_XmlText::Flag),
                     E::Text("Started", e_XmlText::Flag),
                     E::Text("Paused", e_XmlText::Flag),
                     E::Text("StopFrame", e_XmlText::Whole),
                     E::Text("GotoLocation"),
                     E::Text("InitiallyOpen", e_XmlText::Flag),
                     E::Text("ClosedCadiSound"),
                     E::Text("EnterCadiSound"),
                     E::Text("CursorName"),
                     E::Text("SwipeDirection")}));
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::Trophies()
{
    // A trophy's keys come before "*", which stands for every trophy.
    static const zyn::XmlSchema schema(
        "Trophies", {E::Holder("Trophies", {"Properties", "*"}),
                     E::Open("Properties"),
                     E::Text("HOTime", e_XmlText::Number),
                     E::Text("HOCount", e_XmlText::Whole),
                     E::Text("HOPeriod", e_XmlText::Number),
                     E::Text("PlayStartHour", e_XmlText::Whole),
                     E::Text("PlayEndHour", e_XmlText::Whole),
                     E::Text("PlayDurationMinutes", e_XmlText::Whole),
                     E::Text("SolvedBoxName").ReferringTo("box"),
                     E::Text("PerfectBoxName").ReferringTo("box"),
                     E::Text("PerfectLevelsCount", e_XmlText::Whole),
                     E::Text("Stars"),
                     E::Text("TrophyCount", e_XmlText::Whole),
                     E::Text("Total", e_XmlText::Flag),
                     E::Text("CoinsBalance", e_XmlText::Whole),
                     E::Text("UsedTool").ReferringTo("tool"),
                     E::Text("Count", e_XmlText::Whole),
                     E::Text("WithUI", e_XmlText::Flag),
                     E::Text("IsModal", e_XmlText::Flag),
                     E::Holder("*", {"HOTime", "HOCount", "HOPeriod", "PlayStartHour", "PlayEndHour",
                                     "PlayDurationMinutes", "SolvedBoxName", "PerfectBoxName", "PerfectLevelsCount",
                                     "Stars", "TrophyCount", "Total", "CoinsBalance", "UsedTool", "Count", "WithUI",
                                     "IsModal"})});
    return schema;
}

} // namespace TarnelCore
