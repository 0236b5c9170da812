#include "game/services/GameDataSchemas.h"

namespace TarnelCore {
namespace {

using zyn::e_XmlText;
using zyn::XmlSchemaElement;

XmlSchemaElement Text(const char * name, e_XmlText text = e_XmlText::Any)
{
    return XmlSchemaElement{name, text, {}, {}, false};
}

XmlSchemaElement Holder(const char * name, std::vector<std::string> children)
{
    return XmlSchemaElement{name, e_XmlText::Any, std::move(children), {}, false};
}

// An element whose content a reader of its own reads (timelines, attribute lists, the
// sound environment): its inside is not checked.
XmlSchemaElement Open(const char * name)
{
    return XmlSchemaElement{name, e_XmlText::Any, {}, {}, true};
}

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
        "Levels", {Holder("Levels", {"Location*"}),
                   Holder("Location*", {"LocationName", "Level*"}),
                   Text("LocationName"),
                   Holder("Level*", {"LevelName", "HOTask", "LuaScript", "CheatLuaScript"}),
                   Text("LevelName"),
                   Text("LuaScript"),
                   Text("CheatLuaScript"),
                   Holder("HOTask", {"TaskType", "SearchPool", "RandomSubSet", "SearchTask*"}),
                   Text("TaskType"),
                   Text("RandomSubSet", e_XmlText::Whole),
                   Holder("SearchTask*", {"SearchBlock"}),
                   Holder("SearchPool", {"TotalCount", "Shuffle", "SearchBlock"}),
                   Text("TotalCount", e_XmlText::Whole),
                   Text("Shuffle", e_XmlText::Flag),
                   Holder("SearchBlock", {"Name", "SearchIds", "UseSubSet", "ObjectCount", "Optional"}),
                   Text("Name"),
                   Text("SearchIds"),
                   Text("UseSubSet", e_XmlText::Flag),
                   Text("ObjectCount", e_XmlText::Whole),
                   Text("Optional", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationCatalogue()
{
    static const zyn::XmlSchema schema("Locations", {Holder("Locations", {"StartLocation", "Location"}),
                                                     Text("StartLocation"),
                                                     Holder("Location", {"Name", "Source", "Location"}),
                                                     Text("Name"),
                                                     Text("Source")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationDescription()
{
    static const zyn::XmlSchema schema(
        "Location", {Holder("Location", {"Group", "ExtractWarnings"}),
                     Open("ExtractWarnings"),
                     Holder("Group", {"Type", "Name", "ExtractId", "Source", "Position", "MultiPosition", "Group"}),
                     Text("Type"),
                     Text("Name"),
                     Text("ExtractId", e_XmlText::Whole),
                     Text("Source"),
                     Text("Position"),
                     Text("MultiPosition", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationSettings()
{
    static const zyn::XmlSchema schema(
        "Settings", {Holder("Settings", {"Dimensions", "OriginalDimensions", "Options", "NightMode", "CADIEnvironment",
                                         "Particles", "Object#"}),
                     Text("Dimensions"),
                     Text("OriginalDimensions"),
                     Holder("Options", {"ZoomEnabled"}),
                     Text("ZoomEnabled", e_XmlText::Flag),
                     Text("NightMode", e_XmlText::Flag),
                     Open("CADIEnvironment"),
                     Holder("Particles", {"ParticleSample"}),
                     Holder("ParticleSample", {"Name", "File", "Emitter", "Layer", "Position", "Scaling", "Rotation",
                                               "StartDelay", "RestartDelay", "Infinite", "Optional", "Binded",
                                               "Persistent", "StartCondition", "CadiStart"}),
                     Text("Name"),
                     Text("File"),
                     Text("Emitter"),
                     Text("Layer"),
                     Text("Position"),
                     Text("Scaling", e_XmlText::Number),
                     Text("Rotation", e_XmlText::Number),
                     Text("StartDelay", e_XmlText::Number),
                     Text("RestartDelay", e_XmlText::Number),
                     Text("Infinite", e_XmlText::Flag),
                     Text("Optional", e_XmlText::Flag),
                     Text("Binded", e_XmlText::Flag),
                     Text("Persistent", e_XmlText::Flag),
                     Text("StartCondition"),
                     Text("CadiStart"),
                     Holder("Object#", ObjectChildren()),
                     Text("ScriptName"),
                     Text("InitiallyExisting", e_XmlText::Flag),
                     Text("ClickSite", e_XmlText::Flag),
                     Open("Attributes"),
                     Text("EffectsLayer"),
                     Text("TextId"),
                     Open("MultiPos"),
                     Open("Motion"),
                     Text("SelectedMultiPosition", e_XmlText::Whole),
                     Text("ThumbnailImage"),
                     Text("StartConditionParam"),
                     Text("MultiStart", e_XmlText::Flag),
                     Holder("AnimationCases", {"Case"}),
                     Holder("Case", CaseChildren()),
                     Text("CaseName"),
                     Text("Melting", e_XmlText::Flag),
                     Text("AlwaysRender", e_XmlText::Flag),
                     Text("CadiEvent"),
                     Open("TimelineAnimation"),
                     Text("CaseHidden", e_XmlText::Flag),
                     Text("WasStarted", e_XmlText::Flag),
                     Text("Started", e_XmlText::Flag),
                     Text("Paused", e_XmlText::Flag),
                     Text("StopFrame", e_XmlText::Whole),
                     Text("GotoLocation"),
                     Text("InitiallyOpen", e_XmlText::Flag),
                     Text("ClosedCadiSound"),
                     Text("EnterCadiSound"),
                     Text("CursorName"),
                     Text("SwipeDirection")});
    return schema;
}

} // namespace TarnelCore
