/*
 * Builds each engine document's schema once, as a function-local static, and returns a reference
 * to it. A schema is a root name plus a flat element list. A Holder lists the children it admits,
 * a Text declares the kind of its content, and some elements are bound to a DataLimits row. A name
 * ending in '#' stands for a numbered series and '*' stands for any name. WithTimeline supplies
 * the timeline part of ScreenAnimations.
 */
#include "engine/resources/EngineDataSchemas.h"

#include "engine/resources/Locale.h"
#include "engine/runtime/DataLimits.h"
#include "engine/shell/VideoMode.h"

#include <algorithm>
#include <iterator>

namespace zyn {
namespace {

// Each element of the schemas below.
using E = XmlSchemaElement;

} // namespace

// Events and groups come in through the '*' holder, and Nesting on it and on the root lets groups
// sit inside groups. 'File#' admits File1, File2 and so on for one event.
const XmlSchema & EngineDataSchemas::SoundCatalogue()
{
    // An event's keys come before "*", which stands for every event and group.
    static const XmlSchema schema(
        "sfx", {E::Holder("sfx", {}).Nesting(),
                E::Text("File#"),
                E::Text("Volume", e_XmlText::Number),
                E::Text("Type"),
                E::Text("PlayAll", e_XmlText::Whole),
                E::Text("Shuffle", e_XmlText::Whole),
                E::Text("Loop", e_XmlText::Whole),
                E::Text("Fade", e_XmlText::Whole),
                E::Text("Prepare", e_XmlText::Whole),
                E::Holder("*", {"File#", "Volume", "Type", "PlayAll", "Shuffle", "Loop", "Fade", "Prepare"}).Nesting()});
    return schema;
}

// With '*' as its root, the index's root may take any name. Below it only Image elements are
// expected, each with three texts of no declared kind.
const XmlSchema & EngineDataSchemas::AtlasIndex()
{
    static const XmlSchema schema("*", {E::Holder("*", {"Image"}),
                                        E::Holder("Image", {"Source", "Atlas", "PackedRects"}),
                                        E::Text("Source"),
                                        E::Text("Atlas"),
                                        E::Text("PackedRects")});
    return schema;
}

// Each sprite is an element of any name. The list after e_XmlText::Any gives its n with no kind
// and its other eight values as whole numbers.
const XmlSchema & EngineDataSchemas::SpriteAtlas()
{
    static const XmlSchema schema(
        "TextureAtlas",
        {E::Holder("TextureAtlas", {"*"}),
         E::Text("*", e_XmlText::Any,
                 {"n", {"x", e_XmlText::Whole}, {"y", e_XmlText::Whole}, {"w", e_XmlText::Whole},
                  {"h", e_XmlText::Whole}, {"oX", e_XmlText::Whole}, {"oY", e_XmlText::Whole},
                  {"oW", e_XmlText::Whole}, {"oH", e_XmlText::Whole}})});
    return schema;
}

const XmlSchema & EngineDataSchemas::PlayerSettings()
{
    const std::string root = "framework";
    // Each of SoundVolume's children names Volume after the colon, which pairs it with the Volume
    // element that DataLimits builds below. VideoMode is read as a display string by VideoMode's
    // own functions and is bound to the player-settings row.
    static const XmlSchema schema(
        root, {E::Holder(root, {"MonitorId", "Fullscreen", "SystemCursor", "EffectsOff", "LeftHanded", "SoundVolume",
                                "VideoMode", "Language", "ExpertMode", "ParallaxEnabled", "TutorialEnabled"}),
               E::Text("MonitorId"), E::Text("Fullscreen", e_XmlText::Flag), E::Text("SystemCursor", e_XmlText::Flag),
               E::Text("EffectsOff", e_XmlText::Flag), E::Text("LeftHanded", e_XmlText::Flag),
               E::Holder("SoundVolume", {"Effects:Volume", "Background:Volume", "Music:Volume"}),
               DataLimits::SavedElement("Volume", false).LimitsOf(DataLimits::c_PlayerSettings),
               E::Text("VideoMode")
                   .Reading("a window mode such as 1024x768x32", VideoMode::ReadsAsDisplayString,
                            VideoMode::NumbersOfDisplayString)
                   .LimitsOf(DataLimits::c_PlayerSettings),
               E::Text("Language"), E::Text("ExpertMode", e_XmlText::Flag), E::Text("ParallaxEnabled", e_XmlText::Flag),
               E::Text("TutorialEnabled", e_XmlText::Flag)});
    return schema;
}

// The same DataLimits constant names both the root and its holder. Score# is a DataLimits saved
// element, built with true where PlayerSettings' Volume passes false.
const XmlSchema & EngineDataSchemas::HighScores()
{
    static const XmlSchema schema(DataLimits::c_HighScores,
                                  {E::Holder(DataLimits::c_HighScores, {"Record#"}),
                                   E::Holder("Record#", {"Player", "Score#"}), E::Text("Player"),
                                   DataLimits::SavedElement("Score#", true).Outcome("0 is used")});
    return schema;
}

// Leaves under a '*' key are named from the 'language' names of TextNames, besides 'ALL'. Only the
// repeat rule differs from Vocabulary: InTurn reads a repeated key again, in order.
const XmlSchema & EngineDataSchemas::Texts()
{
    static const XmlSchema schema(
        "*", {E::Text("ALL"), E::Holder("*", {"ALL"}).Nesting().LeavesNamed("language").Unique(e_XmlRepeat::InTurn)});
    return schema;
}

const XmlSchema & EngineDataSchemas::Vocabulary()
{
    // LaterCounts means that, of a text id or a language given twice, the later one is kept.
    static const XmlSchema schema(
        "*",
        {E::Text("ALL"), E::Holder("*", {"ALL"}).Nesting().LeavesNamed("language").Unique(e_XmlRepeat::LaterCounts)});
    return schema;
}

XmlSchemaNames EngineDataSchemas::TextNames()
{
    const std::vector<std::string> & languages = Locale::Instance().GetLanguages();
    // When no languages are known, this returns empty names rather than a 'language' entry with an
    // empty list, so text names stay unrestricted.
    return languages.empty() ? XmlSchemaNames() : XmlSchemaNames{{"language", languages}};
}

// Takes the list by value and returns it with the timeline appended after the caller's own
// entries. Only the appended copies get the timeline document's row; the caller's elements are
// left as passed.
std::vector<XmlSchemaElement> EngineDataSchemas::WithTimeline(std::vector<XmlSchemaElement> elements)
{
    // Rebuilt on every call; here only the first initialisation of ScreenAnimations calls it.
    const std::vector<XmlSchemaElement> timeline = {
            E::Holder("TimelineAnimation", {"FrameCount", "FrameDisplayScale", "Loop", "WaitBeforeStartMin",
                                            "WaitBeforeStartMax", "WaitAfterPlayMin", "WaitAfterPlayMax",
                                            "ObjectAnimation"}),
            E::Text("FrameCount", e_XmlText::Number),
            E::Text("FrameDisplayScale", e_XmlText::Number),
            E::Text("Loop", e_XmlText::Flag),
            E::Text("WaitBeforeStartMin", e_XmlText::Number),
            E::Text("WaitBeforeStartMax", e_XmlText::Number),
            E::Text("WaitAfterPlayMin", e_XmlText::Number),
            E::Text("WaitAfterPlayMax", e_XmlText::Number),
            E::Holder("ObjectAnimation", {"ObjectId", "KeyFrame"}),
            E::Text("ObjectId"),
            E::Holder("KeyFrame", {"Type", "Frame", "FrameTime", "Position", "PivotOffset", "RotationAngle", "Scale",
                                   "Alpha", "FrameIndex", "Effects"}),
            E::Text("Type"),
            E::Text("Frame", e_XmlText::Number),
            E::Text("FrameTime", e_XmlText::Number),
            E::Text("Position"),
            E::Text("PivotOffset"),
            E::Text("RotationAngle", e_XmlText::Number),
            E::Text("Scale"),
            E::Text("Alpha", e_XmlText::Number),
            E::Text("FrameIndex", e_XmlText::Whole),
            E::Holder("Effects", {"Effect"}),
            E::Holder("Effect", {"EffectType", "EffectString"}),
            E::Text("EffectType"),
            E::Text("EffectString")};
    // Every document that holds a timeline bounds its numbers alike.
    std::transform(timeline.begin(), timeline.end(), std::back_inserter(elements),
                   [](const XmlSchemaElement & element) { return element.LimitsOf(DataLimits::c_TimelineDocument); });
    return elements;
}

const XmlSchema & EngineDataSchemas::ScreenAnimations()
{
    // Name defines an 'animation' and TimelineClone refers to one, so a clone names an animation
    // defined elsewhere in the document.
    static const XmlSchema schema(
        "animations",
        WithTimeline({E::Holder("animations", {"ScreenAnimation"}),
                E::Holder("ScreenAnimation", {"ScreenName", "SpeedMultiplier", "Animation"}),
                E::Text("ScreenName"),
                E::Text("SpeedMultiplier", e_XmlText::Number),
                E::Holder("Animation", {"Name", "Object", "StartCondition", "StartConditionParam", "StartDelay",
                                        "TimelineClone", "AlwaysActive", "PlayOnce", "EarlyBinding",
                                        "TimelineAnimation"}),
                E::Text("Name").Defining("animation"),
                E::Text("Object"),
                E::Text("StartCondition"),
                E::Text("StartConditionParam"),
                E::Text("StartDelay", e_XmlText::Number),
                E::Text("TimelineClone").ReferringTo("animation"),
                E::Text("AlwaysActive", e_XmlText::Flag),
                E::Text("PlayOnce", e_XmlText::Flag),
                E::Text("EarlyBinding", e_XmlText::Flag)}));
    return schema;
}

} // namespace zyn
