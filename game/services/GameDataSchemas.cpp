/*
 * Builds the static XML schemas that the game's data documents are checked against: level lists
 * and their texts, location catalogues, descriptions, extensions and quads, location settings,
 * trophies, saved games, and the framework and project settings. Each schema is a flat list of
 * elements, where a holder names its allowed children as "Name" or "Name:Key", the key pointing at
 * the element that describes that child, so one name such as "TimeFrame" can be described
 * differently in different holders. The screen part is generated from ScreenDescription tables:
 * AddScreens makes one holder per screen and per property list, AddScreenDefaults unites them into
 * TScreen and TPopup, and WithScreens appends those with the world and object-type elements. Each
 * public accessor builds its schema once in a function-local static and returns it by reference.
 */
#include "game/services/GameDataSchemas.h"

#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/XmlValue.h"
#include "engine/shell/VideoMode.h"
#include "engine/tobjects/TObjectSchemas.h"
#include "game/locations/LocationSettings.h"
#include "game/ui/ClickPenaltyPopup.h"

#include <algorithm>

namespace TarnelCore {
namespace {

using zyn::e_XmlText;
// Each element of the schemas below.
using E = zyn::XmlSchemaElement;

// What an animation case reads, on the object itself and on each Case.
std::vector<std::string> CaseChildren()
{
    // Kept in one list so that an object's own children, in ObjectChildren, and each Case element
    // accept the same case keys.
    return {"CaseName", "Melting", "AlwaysRender", "CadiEvent", "TimelineAnimation",
            "CaseHidden", "WasStarted", "Started", "Paused", "StopFrame"};
}

std::vector<std::string> ObjectChildren()
{
    // All object kinds share one list because "Object#" in the location settings is described by a
    // single holder, whatever kind the object is.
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
    // The case keys are appended after the kinds' keys, so the holder accepts them on the object
    // itself as well as inside a Case.
    for (const std::string & name : CaseChildren()) {
        children.push_back(name);
    }
    return children;
}

// project/Trophies: each trophy by its name, with the keys of its kind; checked alone too, its
// numbers bounded as those of xml/project.xml.
std::vector<E> TrophyElements()
{
    // "*:Trophy" lets a child of any name stand for a trophy, each checked against the one
    // "Trophy" element, while "Properties" is sent to its own empty holder instead of being taken
    // for a trophy.
    std::vector<E> elements = {E::Holder("Trophies", {"Properties:Trophy list Properties", "*:Trophy"}),
            // Passed over by the trophy list: no reader reads what it holds.
            E::Holder("Trophy list Properties", {}),
            E::Holder("Trophy", {"HOTime", "HOCount", "HOPeriod", "PlayStartHour", "PlayEndHour",
                                 "PlayDurationMinutes", "SolvedBoxName", "PerfectBoxName", "PerfectLevelsCount",
                                 "Stars", "TrophyCount", "Total", "CoinsBalance", "UsedTool", "Count", "WithUI",
                                 "IsModal"}),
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
            E::Text("IsModal", e_XmlText::Flag)};
    // LimitsOf yields an element that is assigned back in place; this happens here, before the
    // list is joined into the Trophies or the project schema, so both carry the same bounds.
    for (E & element : elements) {
        element = element.LimitsOf("project");
    }
    return elements;
}

// The settings documents: framework.xml and project.xml.

// The first list followed by the second.
template <class T>
std::vector<T> Joined(std::vector<T> items, const std::vector<T> & more)
{
    // The first list is taken by value so callers can pass a temporary or move in a list they no
    // longer need; the second is only copied from.
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

// The name that a child entry "Pattern:Key" stands for.
std::string EntryName(const std::string & entry)
{
    // Without a ':' find returns npos and substr keeps the whole entry: "Trophies" stays
    // "Trophies", while "Properties:TScreen Properties" gives "Properties".
    return entry.substr(0, entry.find(':'));
}

// The entries of the lists whose names the first of them does not already list, in order.
std::vector<std::string> United(const std::vector<std::vector<std::string>> & lists)
{
    // united keeps the full entries and names only their names, so the first list that mentions a
    // name decides which key it maps to.
    std::vector<std::string> united;
    std::vector<std::string> names;
    for (const std::vector<std::string> & list : lists) {
        for (const std::string & entry : list) {
            // A linear search is enough for these short lists; for example {"A:X"} then {"A:Y",
            // "B"} give {"A:X", "B"}.
            if (std::find(names.begin(), names.end(), EntryName(entry)) == names.end()) {
                names.push_back(EntryName(entry));
                united.push_back(entry);
            }
        }
    }
    return united;
}

// What a list of objects holds: nested lists and the groups of each type (a screen's node is
// a list of objects too, beside its "TObjects").
std::vector<std::string> ObjectGroupEntries()
{
    // "TObjects" goes ahead of the group entries that zyn::TObjectSchemas supplies.
    return Joined({"TObjects"}, zyn::TObjectSchemas::GroupEntries());
}

// The entry of a key that its reader reads as one object of the type.
std::string ObjectEntry(const std::string & key, const std::string & type)
{
    // ObjectEntry("LoadingText", "TText") gives "LoadingText:TText object", the same "<type>
    // object" name that ObjectLike looks up among the object schemas.
    return key + ":" + type + " object";
}

// An element read as an object of the type that its reader also reads keys of its own of:
// the keys listed before the type's, so that they come first.
E ObjectLike(std::string name, const std::string & type, const std::vector<std::string> & own)
{
    // Built once, on the first call, from the object schemas alone, and then searched for the
    // element named "<type> object".
    static const std::vector<E> s_Objects = zyn::TObjectSchemas::WithTObjects({});
    const std::string key = type + " object";
    const auto found =
        std::find_if(s_Objects.begin(), s_Objects.end(), [&key](const E & element) { return element.name == key; });
    // An unknown type falls back to a holder of the own keys only, with no attributes.
    if (found == s_Objects.end()) {
        return E::Holder(std::move(name), own);
    }
    // The found element's attributes are carried over, so the named element accepts the attributes
    // that the type's element accepts.
    return E::Holder(std::move(name), Joined(own, found->children), found->attributes);
}

// What TScreen reads of every screen's node, and what TModalScreen reads beside (popups, and
// most screens, which run a loop of their own). Its size, colour and placement are read as an
// object's are: they are described by the keys that every object shares ("TObject Width").
std::vector<std::string> ScreenKeys()
{
    // Entries such as "OpenTransition:Transition" let several names share the one "Transition"
    // element.
    std::vector<std::string> keys = {"Transparent", "Styler", "WorldProjection:GameWorld", "Properties", "Transition",
                                     "OpenTransition:Transition", "CloseTransition:Transition", "CustomQuitMessages",
                                     "CloseOnOutsideClick"};
    // The "{os}" suffix is cut only from the key: "Width{os}" becomes "Width{os}:TObject Width",
    // while "BackgroundColor", which has no '{', becomes "BackgroundColor:TObject
    // BackgroundColor".
    for (const char * shared : {"BackgroundColor", "Width{os}", "Height{os}", "Position{os}", "Center{os}",
                                "Translation{os}", "CenterXY{os}", "ChangeCenter{os}", "MaintainIntegerPosition"}) {
        const std::string name = shared;
        keys.push_back(name + ":TObject " + name.substr(0, name.find('{')));
    }
    // The object group entries are appended after the screen keys, so every screen holder also
    // accepts the groups of a list of objects.
    return Joined(keys, ObjectGroupEntries());
}

// What a message screen reads beside (the engine's message and the popups made like it).
std::vector<std::string> MessageScreenKeys()
{
    // Shared by the Message popup, TutorialPopup and RemarkUI, which adds keys of its own after
    // these.
    return {"SourceTop", "SourceBottom", "OffsetImage", "OffsetButton", "OffsetBottom", "DistanceButton"};
}

// What a slide show reads beside.
std::vector<std::string> SlideShowKeys()
{
    // Used for both Intro and Instructions.
    return {"Speed", "SlideScreens"};
}

// One screen or popup of a settings document: its name, what its reader reads beside what
// every screen of its kind reads, and the keys of its "Properties".
struct ScreenDescription {
    // The name its list entry uses, and the start of its description key.
    std::string name;
    // Entries in "Name" or "Name:Key" form, placed ahead of ScreenKeys in the screen's holder.
    std::vector<std::string> keys;
    // An empty list makes no properties holder for the screen and no "Properties" entry of its
    // own.
    std::vector<std::string> properties;
};

// Chooses the word ending a description key and which default holder, TScreen or TPopup, a list
// feeds.
enum class e_ScreenKind { Screen, Popup };

std::string KindWord(e_ScreenKind kind)
{
    return kind == e_ScreenKind::Popup ? "popup" : "screen";
}

// "Loading screen", the key under which a screen is described ("Language" is a screen and
// a popup of its own).
std::string DescriptionKey(const ScreenDescription & screen, e_ScreenKind kind)
{
    // "TrophyRoom" as a screen gives "TrophyRoom screen"; "Settings" as a popup gives "Settings
    // popup".
    return screen.name + " " + KindWord(kind);
}

// The screen's own keys, "Properties" standing for its own properties where it has any.
std::vector<std::string> OwnKeys(const ScreenDescription & screen, e_ScreenKind kind)
{
    std::vector<std::string> keys;
    // Only a screen with properties gets this entry, for instance "Properties:TrophyRoom screen
    // Properties", placed ahead of its other keys.
    if (!screen.properties.empty()) {
        keys.push_back("Properties:" + DescriptionKey(screen, kind) + " Properties");
    }
    return Joined(keys, screen.keys);
}

std::vector<ScreenDescription> FrameworkScreens()
{
    // Each row is {name, keys read beyond ScreenKeys, keys of its Properties}; a row with two
    // empty lists accepts only what every screen reads.
    return {
        {"Loading", {"ProgressDirection"}, {}},
        {"Menu", {}, {}},
        {"MainMenu", {}, {}},
        {"CrashHandling", {}, {}},
        {"HighScores", {"Type", "TableSize", "OffsetPositions", "OffsetNames", "OffsetPoints", "DefaultValues"}, {}},
        {"RateGame", {}, {}},
        {"Intro", SlideShowKeys(), {}},
        {"Language", {}, {}},
        {"Credits", {"LogoSlideSpeed", "LogoSlidingFadeRatio", "Placeholder:Credits Placeholder"}, {}},
        {"Instructions", SlideShowKeys(), {}},
        {"TrophyRoom",
         {},
         {"ColumnsCount", "RowsCount", "XStep", "YStep", "CaptionYOffset", "CapTextOffset", "DotOffset",
          "PageSlideTime", "NotCollectedAlpha", "Window"}},
    };
}

std::vector<ScreenDescription> FrameworkPopups()
{
    // The Settings popup sends its ResolutionDropdown child to the description of the inner popup
    // of that name.
    return {
        {"Message", MessageScreenKeys(), {}},
        {"NewPlayer", {}, {}},
        {"SelectPlayer",
         {"EntriesCount", "OffsetEntries", "MaximumProfileNumber", "TextNormalColor", "TextSelectedColor",
          "TextMouseOverColor"},
         {}},
        {"Language", {}, {}},
        {"Settings", {"ResolutionDropdown:ResolutionDropdown popup"}, {}},
    };
}

// Popups that stand below another screen's node, not in a list of popups.
std::vector<ScreenDescription> InnerPopups()
{
    // These are described by AddScreens and counted in TPopup, but no ListEntries call is made for
    // them; GameUI and the Settings popup reach them through keys such as
    // "TutorialPopup:TutorialPopup popup".
    return {
        {"ResolutionDropdown", {}, {"TextNormalColor", "TextSelectedColor", "TextMouseOverColor"}},
        {"TutorialPopup", MessageScreenKeys(), {}},
        {"RemarkUI", Joined(MessageScreenKeys(), {"CadiAppearEvent", "Placeholder:RemarkUI Placeholder"}), {}},
    };
}

std::vector<ScreenDescription> ProjectScreens()
{
    // GameUI reads its LoadingText as a TText object, and its HOModi holds the search panels
    // described further down.
    return {
        {"GameUI",
         {"HOModi", "TutorialPopup:TutorialPopup popup", "RemarkUI:RemarkUI popup",
          ObjectEntry("LoadingText", "TText")},
         {"PauseFadeDuration", "PauseFadeTransparensy"}},
        {"Location",
         {"Effects:Location effects", "ObjectTemplates:Object list", "LowFrameRateThreshold", "LowFrameRateMinTime"},
         {}},
        {"Game", {"Cache:Object list"}, {}},
        {"ChooseBox",
         {},
         {"BoxDistance", "DotsDistance", "BoxSlideTime", "InactiveAlpha", "LockFadeTime", "UpgradeFadeTime"}},
        {"ChooseLevel",
         {"Samples:ChooseLevel Samples"},
         {"ColumnsCount", "RowsCount", "XStep", "YStep", "StarStep", "DotOffset", "PageSlideTime", "SliderSlideTime",
          "Window", "TutorialPause"}},
    };
}

std::vector<ScreenDescription> ProjectPopups()
{
    // Built once and shared by ToolsShop and ToolIngame, whose sample icon is checked as an image
    // object.
    const std::string toolIcon = ObjectEntry("ToolIconSample", "TImage");
    return {
        {"ClickPenalty", {}, {}},
        {"LevelSolved", {}, {"TimeForBonusCountDown", "NotWonColor"}},
        {"SelectLocation", {"EntriesCount", "OffsetEntries"}, {}},
        {"TextInputPopup", {}, {}},
        {"Pause", {}, {}},
        {"PauseMenu", {}, {}},
        {"GameExit", {}, {}},
        {"GameAwardShade", {}, {}},
        {"ToolsShop", {toolIcon}, {"RowsCount", "ToolsOffsetX", "ToolsCount", "FadeSpeed", "NonNullAmountColor"}},
        {"TrophyIcon", {"Placeholder:TrophyIcon Placeholder"}, {"ShowTime"}},
        {"GameAward", {"Sample:GameAward Sample"}, {"Timing", "TextFadeDuration"}},
        {"ToolIngame", {toolIcon}, {"NonNullAmountColor", "NotEnoughCoinsColor"}},
    };
}

// The entries of a list of screens or popups, each under its own key.
std::vector<std::string> ListEntries(const std::vector<ScreenDescription> & screens, e_ScreenKind kind)
{
    // Each entry maps the screen's name to its description key, for example "Loading:Loading
    // screen", so a list holder accepts the screens of the table by name.
    std::vector<std::string> entries;
    for (const ScreenDescription & screen : screens) {
        entries.push_back(screen.name + ":" + DescriptionKey(screen, kind));
    }
    return entries;
}

// The descriptions of the screens and of their properties.
void AddScreens(const std::vector<ScreenDescription> & screens, e_ScreenKind kind, std::vector<E> & out)
{
    for (const ScreenDescription & screen : screens) {
        // Own keys first, then everything ScreenKeys lists, so each screen's holder accepts its
        // own keys and every shared one.
        out.push_back(E::Holder(DescriptionKey(screen, kind), Joined(OwnKeys(screen, kind), ScreenKeys())));
        // The properties holder is named by appending " Properties" to the description key, the
        // same name the entry made by OwnKeys points at.
        if (!screen.properties.empty()) {
            out.push_back(E::Holder(DescriptionKey(screen, kind) + " Properties", screen.properties));
        }
    }
}

// The framework's "TScreen" or "TPopup": what a screen of the kind does not say itself, so any
// key of any screen of the kind; "Properties" any key of their properties.
void AddScreenDefaults(const std::vector<ScreenDescription> & screens, e_ScreenKind kind, std::vector<E> & out)
{
    const std::string key = (kind == e_ScreenKind::Popup ? "TPopup" : "TScreen");
    // The defaults' own "Properties" entry goes first so that United keeps it over the plain
    // "Properties" entry in ScreenKeys.
    std::vector<std::vector<std::string>> keys = {{"Properties:" + key + " Properties"}};
    std::vector<std::vector<std::string>> properties;
    // United drops names already seen, so a key two screens share, such as "EntriesCount" of
    // SelectPlayer and SelectLocation, appears once in the defaults.
    for (const ScreenDescription & screen : screens) {
        keys.push_back(screen.keys);
        properties.push_back(screen.properties);
    }
    // ScreenKeys come last, so any of its names that a screen's own keys already gave are dropped.
    keys.push_back(ScreenKeys());
    out.push_back(E::Holder(key, United(keys)));
    // The default properties holder unites the property keys of every screen of the kind, in table
    // order.
    out.push_back(E::Holder(key + " Properties", United(properties)));
}

// Every screen and popup of both documents, and the parts that only screens hold.
std::vector<E> ScreenElements()
{
    // The order is the holders of each screen and popup, then the two default holders, then the
    // shared leaf elements.
    std::vector<E> elements;
    AddScreens(FrameworkScreens(), e_ScreenKind::Screen, elements);
    AddScreens(FrameworkPopups(), e_ScreenKind::Popup, elements);
    AddScreens(InnerPopups(), e_ScreenKind::Popup, elements);
    AddScreens(ProjectScreens(), e_ScreenKind::Screen, elements);
    AddScreens(ProjectPopups(), e_ScreenKind::Popup, elements);
    // The defaults of each kind unite the screens of both documents, so the framework's TScreen
    // also accepts the keys of the project's screens.
    AddScreenDefaults(Joined(FrameworkScreens(), ProjectScreens()), e_ScreenKind::Screen, elements);
    // Inner popups count here as popups, so TPopup accepts their keys as well.
    AddScreenDefaults(Joined(Joined(FrameworkPopups(), InnerPopups()), ProjectPopups()), e_ScreenKind::Popup, elements);
    // The leaves below describe the keys named in the tables above; one element per name serves
    // every screen that lists it.
    return Joined(std::move(elements), {
        // Every screen.
        E::Text("Transparent", e_XmlText::Flag),
        E::Text("Styler"),
        // A screen's "Properties" where its reader reads none.
        E::Holder("Properties", {}),
        E::Holder("Transition",
                  {"Type", "Duration", "InAnimations:Popup animations", "OutAnimations:Popup animations"}),
        E::Text("Type"),
        E::Text("Duration", e_XmlText::Number),
        // The animations of the game's popup transition, by the part of the popup they move.
        E::Holder("Popup animations", {"Background", "Element"}),
        E::Text("Background"),
        E::Text("Element"),
        E::Text("CustomQuitMessages"),
        E::Text("CloseOnOutsideClick", e_XmlText::Flag),
        // A list of objects and nothing else.
        E::Holder("Object list", ObjectGroupEntries()),
        // Slide shows: the slides and the transition between them. A slide is a screen, or, with
        // a "SlideSource", a picture on a screen of its own, read as a tiled image.
        E::Text("Speed", e_XmlText::Number),
        E::Holder("SlideScreens", {"Transition", "OpenTransition:Transition", "CloseTransition:Transition", "*:Slide"}),
        ObjectLike("Slide", "TTiledImage", Joined({"SlideSource"}, ScreenKeys())),
        E::Text("SlideSource"),
        // Messages.
        E::Text("SourceTop"),
        E::Text("SourceBottom"),
        E::Text("OffsetImage", e_XmlText::Number),
        E::Text("OffsetButton", e_XmlText::Number),
        E::Text("OffsetBottom", e_XmlText::Number),
        E::Text("DistanceButton", e_XmlText::Number),
        // Lists of entries.
        E::Text("EntriesCount", e_XmlText::Whole),
        E::Text("OffsetEntries", e_XmlText::Number),
        E::Text("MaximumProfileNumber", e_XmlText::Whole),
        E::Text("TextNormalColor"),
        E::Text("TextSelectedColor"),
        E::Text("TextMouseOverColor"),
        // The loading screen.
        E::Text("ProgressDirection"),
        // The high scores.
        E::Text("TableSize", e_XmlText::Whole),
        E::Text("OffsetPositions", e_XmlText::Number),
        E::Text("OffsetNames", e_XmlText::Number),
        E::Text("OffsetPoints", e_XmlText::Number),
        E::Holder("DefaultValues", {"Value#"}),
        E::Text("Value#"),
        // The credits.
        E::Text("LogoSlideSpeed", e_XmlText::Number),
        E::Text("LogoSlidingFadeRatio", e_XmlText::Number),
        E::Holder("Credits Placeholder", {ObjectEntry("Logo", "TImage")}),
        // Pages of pictures.
        E::Text("ColumnsCount", e_XmlText::Whole),
        E::Text("RowsCount", e_XmlText::Whole),
        E::Text("XStep", e_XmlText::Number),
        E::Text("YStep", e_XmlText::Number),
        E::Text("CaptionYOffset", e_XmlText::Number),
        E::Text("CapTextOffset", e_XmlText::Number),
        E::Text("DotOffset", e_XmlText::Number),
        E::Text("PageSlideTime", e_XmlText::Number),
        E::Text("SliderSlideTime", e_XmlText::Number),
        E::Text("NotCollectedAlpha", e_XmlText::Number),
        E::Text("Window"),
        E::Text("StarStep", e_XmlText::Number),
        E::Text("TutorialPause", e_XmlText::Number),
        // The in-game interface.
        E::Text("PauseFadeDuration", e_XmlText::Number),
        E::Text("PauseFadeTransparensy", e_XmlText::Number),
        // The panels of the search: a panel of each kind, with the keys that the kind reads.
        E::Holder("HOModi", {"TPanel:HOModi panels"}),
        E::Holder("HOModi panels", {"WordList:WordList panel", "PictureList:PictureList panel"}),
        ObjectLike("WordList panel", "TPanel", {"Properties:WordList Properties"}),
        E::Holder("WordList Properties", {"StrikeAnimationTime", "StrikeExtraWidth", "StrikeFadeLevel", "FadeTime"}),
        E::Text("StrikeAnimationTime", e_XmlText::Number),
        E::Text("StrikeExtraWidth", e_XmlText::Number),
        E::Text("StrikeFadeLevel", e_XmlText::Number),
        E::Text("FadeTime", e_XmlText::Number),
        ObjectLike("PictureList panel", "TPanel",
                   {"Properties:PictureList Properties", ObjectEntry("SampleImage", "TImage"),
                    ObjectEntry("SampleCounterText", "TText")}),
        E::Holder("PictureList Properties", {"ThumbnailSize", "ThumbnailMinIndent", "FadeTime", "SlideSpeed"}),
        E::Text("ThumbnailSize", e_XmlText::Point),
        E::Text("ThumbnailMinIndent", e_XmlText::Number),
        E::Text("SlideSpeed", e_XmlText::Number),
        E::Text("CadiAppearEvent"),
        E::Holder("RemarkUI Placeholder", {ObjectEntry("Face", "TImage")}),
        // The location screen: its effect objects, and how each kind of advice shows.
        E::Holder("Location effects", Joined({"AdviceEffectMapping"}, ObjectGroupEntries())),
        E::Holder("AdviceEffectMapping", {"Glints", "Sparks"}),
        E::Text("Glints"),
        E::Text("Sparks"),
        E::Text("LowFrameRateThreshold", e_XmlText::Number),
        E::Text("LowFrameRateMinTime", e_XmlText::Number),
        // The choice of box and of level.
        E::Text("BoxDistance", e_XmlText::Number),
        E::Text("DotsDistance", e_XmlText::Number),
        E::Text("BoxSlideTime", e_XmlText::Number),
        E::Text("InactiveAlpha", e_XmlText::Number),
        E::Text("LockFadeTime", e_XmlText::Number),
        E::Text("UpgradeFadeTime", e_XmlText::Number),
        E::Holder("ChooseLevel Samples",
                  Joined({ObjectEntry("Background", "TPackedImage"), ObjectEntry("ThumbSample", "TImage")},
                         ObjectGroupEntries())),
        // The game's popups.
        E::Text("TimeForBonusCountDown", e_XmlText::Number),
        E::Text("NotWonColor"),
        E::Text("ToolsOffsetX", e_XmlText::Number),
        E::Text("ToolsCount", e_XmlText::Whole),
        E::Text("FadeSpeed", e_XmlText::Number),
        E::Text("NonNullAmountColor"),
        E::Text("NotEnoughCoinsColor"),
        E::Text("ShowTime", e_XmlText::Number),
        E::Holder("TrophyIcon Placeholder", {ObjectEntry("Icon", "TImage")}),
        E::Text("Timing"),
        E::Text("TextFadeDuration", e_XmlText::Number),
        E::Holder("GameAward Sample", {ObjectEntry("Trophy", "TImage")}),
    });
}

// A world dimension is read as a number from 1 to zyn::WorldProjection::c_MaxWorldSize, both ends
// included, so 0 and anything above the maximum fall outside its range.
E WorldSize(std::string name)
{
    constexpr int c_Max = zyn::WorldProjection::c_MaxWorldSize;
    // The same bounds are given to the kind and to the reading check, so the two always agree.
    return E::Text(std::move(name)).Reading(zyn::NumberWithinKind(1, c_Max), zyn::ReadsNumberWithin<1, c_Max>,
                                            zyn::DataLimits::NumberOf);
}

// The game world of the game's context, and the view of a screen of its own ("WorldProjection").
std::vector<E> WorldElements()
{
    // These plain "Width" and "Height" elements are the ones GameWorld's entries name, apart from
    // the "TObject Width" and "TObject Height" keys that screens use.
    return {E::Holder("GameWorld", {"Width", "Height", "KeepAspectRatio", "AspectRatioParams"}),
            WorldSize("Width"),
            WorldSize("Height"),
            E::Text("KeepAspectRatio"),
            E::Holder("AspectRatioParams", {"LimitViewToWindowDifference", "MaxViewToWindowSizeDifX",
                                            "MaxViewToWindowSizeDifY", "FallbackAspectRatio"}),
            E::Text("LimitViewToWindowDifference", e_XmlText::Flag),
            E::Text("MaxViewToWindowSizeDifX", e_XmlText::Number),
            E::Text("MaxViewToWindowSizeDifY", e_XmlText::Number),
            E::Text("FallbackAspectRatio")};
}

// The schema of the elements, with every screen's and every object type's.
std::vector<E> WithScreens(std::vector<E> elements)
{
    // Screen and world elements are joined first, then the object types are added, so one call
    // gives a document every element its screens can refer to.
    return zyn::TObjectSchemas::WithTObjects(Joined(Joined(std::move(elements), ScreenElements()), WorldElements()));
}

} // namespace

const zyn::XmlSchema & GameDataSchemas::Levels()
{
    // Built on the first call and returned by reference to every later caller; HOTask accepts both
    // the SearchPool of a pool task and the "SearchTask*" children that WordTaskHOTask::Load
    // reads.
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

// Mirrors the Levels tree down to "SearchTask*", which here holds only the Plural and Singular
// maps that the word task's ReadTexts reads.
const zyn::XmlSchema & GameDataSchemas::LevelTexts()
{
    // The texts of a block are keyed by names of any kind.
    static const zyn::XmlSchema schema("Levels", {E::Holder("Levels", {"Location*"}),
                                                  E::Holder("Location*", {"Level*"}),
                                                  E::Holder("Level*", {"HOTask"}),
                                                  E::Holder("HOTask", {"SearchTask*"}),
                                                  E::Holder("SearchTask*", {"Plural", "Singular"}),
                                                  E::Open("Plural"),
                                                  E::Open("Singular")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationCatalogue()
{
    // A Location may nest inside a Location, and each Name defines a "location" that StartLocation
    // must refer to.
    static const zyn::XmlSchema schema("Locations", {E::Holder("Locations", {"StartLocation", "Location"}),
                                                     E::Text("StartLocation").ReferringTo("location"),
                                                     E::Holder("Location", {"Name", "Source", "Location"}),
                                                     E::Text("Name").Defining("location"),
                                                     E::Text("Source")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationDescription()
{
    // A Group may nest inside a Group, and Position is read as whole numbers.
    static const zyn::XmlSchema schema(
        "Location", {E::Holder("Location", {"Group", "ExtractWarnings"}),
                     E::Open("ExtractWarnings"),
                     E::Holder("Group", {"Type", "Name", "ExtractId", "Source", "Position", "MultiPosition", "Group"}),
                     E::Text("Type"),
                     E::Text("Name"),
                     E::Text("ExtractId", e_XmlText::Whole),
                     E::Text("Source"),
                     E::Text("Position", e_XmlText::Wholes),
                     E::Text("MultiPosition", e_XmlText::Flag)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationExtension()
{
    // The root may have any name; GroupExt takes the keys of a Group except Clonable and GroupExt,
    // and adds InsertBefore.
    static const zyn::XmlSchema schema(
        "*", {E::Holder("*", {"Group"}),
              E::Holder("Group", {"Name", "Clonable", "GroupExt", "Type", "ExtractId", "Source", "Position",
                                  "MultiPosition", "Group"}),
              E::Holder("GroupExt",
                        {"Type", "Name", "ExtractId", "Source", "Position", "MultiPosition", "Group", "InsertBefore"}),
              E::Text("Name"),
              E::Text("Clonable", e_XmlText::Flag),
              E::Text("Type"),
              // The layers of an extension are bounded as those of the description.
              E::Text("ExtractId", e_XmlText::Whole).LimitsOf("Location"),
              E::Text("Source"),
              E::Text("Position", e_XmlText::Wholes).LimitsOf("Location"),
              E::Text("MultiPosition", e_XmlText::Flag),
              E::Text("InsertBefore")});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::LocationQuads()
{
    // The same any-named root as the extension, with Groups that may nest.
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
    // The list goes through zyn::EngineDataSchemas::WithTimeline, as Motion and each Case name
    // TimelineAnimation.
    static const zyn::XmlSchema schema(
        "Settings", zyn::EngineDataSchemas::WithTimeline({E::Holder("Settings", {"Dimensions", "OriginalDimensions", "Options", "NightMode", "CADIEnvironment",
                                         "Particles", "Object#"}),
                     E::Text("Dimensions", e_XmlText::Point),
                     E::Text("OriginalDimensions", e_XmlText::Point),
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
                     E::Text("Position", e_XmlText::Point),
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
                     // The attributes of the object, and of each of its places (LocAttributeFactory).
                     E::Holder("Attributes", {"pivot"}),
                     E::Holder("pivot", {"Pivot"}),
                     E::Text("Pivot", e_XmlText::Point),
                     E::Text("EffectsLayer"),
                     E::Text("TextId"),
                     E::Holder("MultiPos", {"Attributes:MultiPos Attributes"}),
                     E::Holder("MultiPos Attributes", {"PositionIndex", "pivot"}),
                     E::Text("PositionIndex", e_XmlText::Whole).Outcome("the entry is not read"),
                     // A motion's timeline, whose numbers have their limits as every timeline's.
                     E::Holder("Motion", {"StartCondition", "TimelineAnimation"}),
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
    // The root is "Trophies", the first holder that TrophyElements lists.
    static const zyn::XmlSchema schema("Trophies", TrophyElements());
    return schema;
}

// Both the root name and the top holder come from zyn::DataLimits::c_SavedGame, and counters such
// as GameTime, CoinBalance and each tool amount are described by zyn::DataLimits::SavedElement
// instead of plain text.
const zyn::XmlSchema & GameDataSchemas::SavedGame()
{
    // A list is its items as text, or one child "Escaped" (zyn::SavedList).
    static const zyn::XmlSchema schema(
        zyn::DataLimits::c_SavedGame,
        {E::Holder(zyn::DataLimits::c_SavedGame,
                   {"CurrentLocation", "CurrentBox", "StateFlags", "StateValues", "Trophies", "Tools", "Loc_*",
                    "CallbackSnippets", "NextLevelLocation", "NextLevelHighlightWay", "GameTime", "Music",
                    "CurrentTaskType", "CoinBalance", "EarnedCoins"}),
         E::Text("CurrentLocation"), E::Text("CurrentBox"), E::Holder("StateFlags", {"Escaped"}),
         E::Holder("StateValues", {"Escaped"}), E::Holder("Trophies", {"CollectedTrophies"}),
         E::Holder("CollectedTrophies", {"Escaped"}), E::Text("Escaped"),
         // Each tool by its name.
         E::Holder("Tools", {"*:Tool amount"}), zyn::DataLimits::SavedElement("Tool amount", true),
         E::Holder("Loc_*", {"CurrentLevel", "LevelStates", "IsEnabled"}), E::Text("CurrentLevel"),
         E::Holder("LevelStates", {"Level"}), E::Holder("Level", {"LevelName", "BestScore", "NumberOfStars"}),
         E::Text("LevelName"), zyn::DataLimits::SavedElement("BestScore", true), zyn::DataLimits::SavedElement("NumberOfStars", true),
         E::Text("IsEnabled", e_XmlText::Flag), E::Holder("CallbackSnippets", {"Escaped"}),
         E::Text("NextLevelLocation"), E::Text("NextLevelHighlightWay", e_XmlText::Flag),
         zyn::DataLimits::SavedElement("GameTime", false), E::Text("Music"), zyn::DataLimits::SavedElement("CurrentTaskType", true),
         zyn::DataLimits::SavedElement("CoinBalance", true), zyn::DataLimits::SavedElement("EarnedCoins", true)});
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::FrameworkSettings()
{
    // Framework screens and popups are the entries ListEntries builds from the tables;
    // ConfirmVideoMode is appended to the popups by hand, pointing at a message element instead of
    // a popup description.
    static const zyn::XmlSchema schema(
        "framework",
        WithScreens({
            E::Holder("framework",
                      Joined({"DebugLog", "GameTitle", "Company", "Project", "CustomDataLocation",
                              "PlayerDataCompression", "ButtonOrder", "GameContext", "Screens:Framework screens",
                              "Popups:Framework popups", "CrashHandling", "Locale", "URLs", "InfoMail:Platform list",
                              "Ads:Platform list", "Deskmetrics", "Date", "FontSubstitution", "PauseShade", "TScreen",
                              "TPopup"},
                             ObjectGroupEntries())),
            // A word that is no flag keeps the log on: its reader names it (GameEngineCore).
            E::Text("DebugLog"),
            E::Text("GameTitle"),
            E::Text("Company"),
            E::Text("Project"),
            E::Text("CustomDataLocation"),
            E::Text("PlayerDataCompression", e_XmlText::Flag),
            E::Text("ButtonOrder"),
            E::Holder("GameContext", {"Window:GameContext Window", "Renderer", "GameWorld", "Sound:GameContext Sound"}),
            E::Holder("GameContext Window",
                      {"Fullscreen", "Resolutions", "ColorBits", "CooperativeMode", "AccelerometerUpdateInterval"}),
            E::Text("Fullscreen", e_XmlText::Flag),
            E::Holder("Resolutions", {"FixedModes", "RangeX", "RangeY"}),
            E::Text("FixedModes").Reading(zyn::c_FixedModesKind, zyn::ReadsFixedModes, zyn::FixedModeNumbers),
            E::Text("RangeX").Reading(zyn::c_SizeRangeKind, zyn::ReadsSizeRange, zyn::SizeRangeNumbers),
            E::Text("RangeY").Reading(zyn::c_SizeRangeKind, zyn::ReadsSizeRange, zyn::SizeRangeNumbers),
            E::Text("ColorBits", e_XmlText::Whole),
            E::Text("CooperativeMode", e_XmlText::Flag),
            E::Text("AccelerometerUpdateInterval", e_XmlText::Number),
            E::Holder("Renderer", {"UseGL", "LimitFrameRate", "VerticalSync"}),
            E::Text("UseGL", e_XmlText::Flag),
            E::Text("LimitFrameRate", e_XmlText::Flag),
            E::Text("VerticalSync", e_XmlText::Flag),
            E::Holder("GameContext Sound", {"Disable"}),
            E::Text("Disable", e_XmlText::Flag),
            E::Holder("Framework screens", ListEntries(FrameworkScreens(), e_ScreenKind::Screen)),
            E::Holder("Framework popups", Joined(ListEntries(FrameworkPopups(), e_ScreenKind::Popup),
                                                 {"ConfirmVideoMode:ConfirmVideoMode message"})),
            // Not a screen of its own: the message that the engine's message popup shows.
            E::Holder("ConfirmVideoMode message",
                      {"Header:Message text", "Message:Message text", "Buttons", "DefaultButton", "Sound",
                       "SourceImage", "DisplayTime"}),
            E::Holder("Message text", {"TextId"}),
            E::Text("TextId"),
            E::Text("Buttons"),
            E::Text("DefaultButton"),
            E::Text("Sound"),
            E::Text("SourceImage"),
            E::Text("DisplayTime", e_XmlText::Number),
            E::Holder("CrashHandling", {"Enable", "AutoURL{os}", "ManualURL{os}", "SendTo{os}"}),
            E::Text("Enable", e_XmlText::Flag),
            E::Text("AutoURL{os}"),
            E::Text("ManualURL{os}"),
            E::Text("SendTo{os}"),
            E::Holder("Locale", {"Active{os}", "StandardLanguage", "Languages", "Settings:Language settings"}),
            E::Text("Active{os}", e_XmlText::Flag),
            E::Text("StandardLanguage"),
            E::Text("Languages"),
            E::Holder("Language settings", {"*:Language"}),
            E::Holder("Language", {"OnlyCapitals", "LeftToRight"}),
            E::Text("OnlyCapitals", e_XmlText::Flag),
            E::Text("LeftToRight", e_XmlText::Flag),
            E::Holder("URLs", {"TellAFriendURL", "GameExitVisitURL"}),
            E::Text("TellAFriendURL"),
            E::Text("GameExitVisitURL"),
            E::Holder("Platform list", {"EnabledPlatforms"}),
            E::Text("EnabledPlatforms"),
            E::Holder("Deskmetrics", {"Enabled", "AppID", "Version", "VersionTemplate"}),
            E::Text("Enabled", e_XmlText::Flag),
            E::Text("AppID"),
            E::Text("Version"),
            E::Text("VersionTemplate"),
            E::Holder("Date", {"UseMoments", "UseMinutes", "UseHours"}),
            E::Text("UseMoments", e_XmlText::Number),
            E::Text("UseMinutes", e_XmlText::Number),
            E::Text("UseHours", e_XmlText::Number),
            // The font that stands for another in a language, by the language's name.
            E::Holder("FontSubstitution", {"*:Substitute font"}),
            E::Text("Substitute font"),
            E::Holder("PauseShade", {"Transparency", "ShowDuration", "RemoveDuration"}),
            E::Text("Transparency", e_XmlText::Number),
            E::Text("ShowDuration", e_XmlText::Number),
            E::Text("RemoveDuration", e_XmlText::Number),
        }));
    return schema;
}

const zyn::XmlSchema & GameDataSchemas::ProjectSettings()
{
    // TrophyElements come first, already bounded by the project's limits, and the project holder
    // lists "Trophies" so that element is reached from the root.
    static const zyn::XmlSchema schema(
        "project",
        WithScreens(Joined(
            // Their boxes and tools are checked where the names are known: the settings loader
            // knows none (see XmlSchemaElement::refersTo).
            TrophyElements(),
            {
                E::Holder("project", {"Screens:Project screens", "Popups:Project popups", "Tooltips",
                                      "Effects:Project effects", "LocationParameters", "GameParameters", "Tools",
                                      "Trophies", "Cheats", "AllLevelsScript"}),
                E::Holder("Project screens", ListEntries(ProjectScreens(), e_ScreenKind::Screen)),
                E::Holder("Project popups", ListEntries(ProjectPopups(), e_ScreenKind::Popup)),
                // The looks of the tooltips that screens show, by name.
                E::Holder("Tooltips", {"*:Tooltip"}),
                E::Holder("Project effects", {"ObjectFadeDuration", "CloseupShadeAlpha", "FlashlightNight",
                                              "SearchObjectVanish", "HintEffect", "LocationFade",
                                              "LocationAutoScroll", "LocationZoom"}),
                E::Text("ObjectFadeDuration", e_XmlText::Number),
                E::Text("CloseupShadeAlpha", e_XmlText::Number),
                E::Holder("FlashlightNight", {"Saturation", "MultColor", "AddColor"}),
                E::Text("Saturation", e_XmlText::Number),
                E::Text("MultColor"),
                E::Text("AddColor"),
                E::Holder("SearchObjectVanish",
                          {"ZOrderTop", "InflateScale", "DeflateScale", "InflateTime", "DeflateTime",
                           "InflateRotationSpeed", "DeflateRotationSpeed", "TrailSpeed", "CadiEvent",
                           "SpecialSearchCadiEvent"}),
                E::Text("ZOrderTop", e_XmlText::Flag),
                E::Text("InflateScale", e_XmlText::Number),
                E::Text("DeflateScale", e_XmlText::Number),
                E::Text("InflateTime", e_XmlText::Number),
                E::Text("DeflateTime", e_XmlText::Number),
                E::Text("InflateRotationSpeed", e_XmlText::Number),
                E::Text("DeflateRotationSpeed", e_XmlText::Number),
                E::Text("TrailSpeed", e_XmlText::Number),
                E::Text("CadiEvent"),
                E::Text("SpecialSearchCadiEvent"),
                // The particles that hint at an object, by the tool that hints.
                E::Holder("HintEffect", {ObjectEntry("*", "TParticleEmitter")}),
                E::Holder("LocationFade", {"DefaultFadeDuration"}),
                E::Text("DefaultFadeDuration", e_XmlText::Number),
                E::Holder("LocationAutoScroll", {"SlowScrollSpeed", "NormalScrollSpeed", "FastScrollSpeed"}),
                E::Text("SlowScrollSpeed", e_XmlText::Number),
                E::Text("NormalScrollSpeed", e_XmlText::Number),
                E::Text("FastScrollSpeed", e_XmlText::Number),
                E::Holder("LocationZoom", {"SlowZoomSpeed", "NormalZoomSpeed", "FastZoomSpeed"}),
                E::Text("SlowZoomSpeed", e_XmlText::Number),
                E::Text("NormalZoomSpeed", e_XmlText::Number),
                E::Text("FastZoomSpeed", e_XmlText::Number),
                E::Holder("LocationParameters",
                          {"StandardSize", "SideStripeSize", "EnableMouseZoom", "MaxZoom", "MinZoomLimit",
                           "BackScrollSpeed", "KineticScroll", "DragZoomRatio{os}", "DragZoomRatioOutDiv{os}",
                           "PinchZoomRatio{os}", "PinchZoomRatioOutDiv{os}"}),
                E::Text("StandardSize", e_XmlText::Point),
                E::Text("SideStripeSize", e_XmlText::Point),
                E::Text("EnableMouseZoom", e_XmlText::Flag),
                E::Text("MaxZoom", e_XmlText::Number),
                E::Text("MinZoomLimit", e_XmlText::Number),
                E::Text("BackScrollSpeed", e_XmlText::Number),
                // The zoom's stiffness: the mouse's read for the PC, the pinch's for iOS.
                E::Text("DragZoomRatio{os}", e_XmlText::Number),
                E::Text("DragZoomRatioOutDiv{os}", e_XmlText::Number),
                E::Text("PinchZoomRatio{os}", e_XmlText::Number),
                E::Text("PinchZoomRatioOutDiv{os}", e_XmlText::Number),
                E::Holder("KineticScroll",
                          {"Enabled{os}", "StartMaxDelay{os}", "Deceleration{os}", "SpeedDivider{os}"}),
                E::Text("Enabled{os}", e_XmlText::Flag),
                E::Text("StartMaxDelay{os}", e_XmlText::Number),
                E::Text("Deceleration{os}", e_XmlText::Number),
                E::Text("SpeedDivider{os}", e_XmlText::Number),
                E::Holder("GameParameters",
                          {"LevelExpirationTime", "BoxUnlockCost", "ClickPenalty", "DefaultSearchObjectsAmount",
                           "ScoreFormula", "Frenzy", "SpecialSearchTime", "Gestures", "AutoSaveTime{os}",
                           "ScriptInstructionLimit", "ScriptMemoryLimit", "DragDetectShift{os}", "TouchArea{os}",
                           "FreemiumUnlockedBoxes", "GiftBoxes"}),
                // The times of a location's levels, by the location's name, else "Default"; the
                // game names the catalogue's locations (BoxManager).
                E::Holder("LevelExpirationTime", {"Default:Expiration times", "*:Expiration times"})
                    .ChildrenNamed("location"),
                E::Text("Expiration times", e_XmlText::Wholes).Outcome(LocationSettings::c_UnreadExpirationTime),
                // The price of a box, by the box's name, else "Default"; the game names the
                // catalogue's boxes.
                E::Holder("BoxUnlockCost", {"Default:Unlock cost", "*:Unlock cost"}).ChildrenNamed("box"),
                E::Text("Unlock cost", e_XmlText::Whole),
                E::Holder("ClickPenalty", {"WrongClicksCount", "TimeFrame", "PenaltyTime"}),
                E::Text("WrongClicksCount", e_XmlText::Whole),
                E::Text("TimeFrame", e_XmlText::Number),
                E::Text("PenaltyTime")
                    .Reading(zyn::NumberWithinKind(0, ClickPenaltyPopup::c_MaxPenaltyTime),
                             zyn::ReadsNumberWithin<0, ClickPenaltyPopup::c_MaxPenaltyTime>, zyn::DataLimits::NumberOf),
                E::Text("DefaultSearchObjectsAmount", e_XmlText::Wholes),
                E::Holder("ScoreFormula", {"CoinPoints", "TimeLeftPoints", "ObjectPoints", "StarPoints",
                                           "AchievementPoints", "ScoreMultiplicator"}),
                E::Text("CoinPoints", e_XmlText::Whole),
                E::Text("TimeLeftPoints", e_XmlText::Whole),
                E::Text("ObjectPoints", e_XmlText::Whole),
                E::Text("StarPoints", e_XmlText::Wholes),
                E::Text("AchievementPoints", e_XmlText::Whole),
                E::Holder("ScoreMultiplicator", {"Multiplier"}),
                E::Text("Multiplier", e_XmlText::Number),
                // Its times take a default for 0 or less, where those of the click penalty and
                // of a transition are used as written: each has its own limit.
                E::Holder("Frenzy", {"Objects", "TimeFrame:Frenzy TimeFrame", "Duration:Frenzy Duration"}),
                E::Text("Objects", e_XmlText::Whole),
                E::Text("Frenzy TimeFrame", e_XmlText::Number),
                E::Text("Frenzy Duration", e_XmlText::Number),
                E::Text("SpecialSearchTime", e_XmlText::Number),
                E::Holder("Gestures", {"SwipeMaxDuration", "SwipeMinDistance", "SwipeMinAngle"}),
                E::Text("SwipeMaxDuration", e_XmlText::Number),
                E::Text("SwipeMinDistance", e_XmlText::Number),
                E::Text("SwipeMinAngle", e_XmlText::Number),
                E::Text("AutoSaveTime{os}", e_XmlText::Number),
                E::Text("ScriptInstructionLimit", e_XmlText::Whole),
                E::Text("ScriptMemoryLimit", e_XmlText::Whole),
                E::Text("DragDetectShift{os}", e_XmlText::Whole),
                E::Text("TouchArea{os}", e_XmlText::Whole),
                E::Text("FreemiumUnlockedBoxes").ReferringToEach("box"),
                E::Text("GiftBoxes").ReferringToEach("box"),
                // Each tool by its name.
                E::Holder("Tools", {"*:Tool"}),
                E::Holder("Tool", {"Cost", "InitialAmount", "BlockedBy", "NightOnly", "StartDelay", "TimeLimit",
                                   "ShowObjectsCount", "RemoveObjectsCount", "Effects:Tool effects"}),
                E::Text("Cost", e_XmlText::Whole),
                E::Text("InitialAmount", e_XmlText::Whole),
                E::Text("BlockedBy"),
                E::Text("NightOnly", e_XmlText::Flag),
                E::Text("StartDelay", e_XmlText::Number),
                E::Text("TimeLimit", e_XmlText::Number),
                E::Text("ShowObjectsCount", e_XmlText::Whole),
                E::Text("RemoveObjectsCount", e_XmlText::Whole),
                // The particles and flying texts that a tool shows as it starts and ends.
                E::Holder("Tool effects",
                          {ObjectEntry("StartEffect", "TParticleEmitter"), ObjectEntry("EndEffect", "TParticleEmitter"),
                           ObjectEntry("StartEffectText", "TFlyingText"), ObjectEntry("EndEffectText", "TFlyingText")}),
                E::Holder("Cheats", {"Enabled", "DebugCheatScript", "FlagBadGraphicsColor", "FlagDeleteObjectColor",
                                     "FlagDesignIssueColor", "GrindHighlightColor", "GrindZoom"}),
                E::Text("Enabled", e_XmlText::Flag),
                E::Text("DebugCheatScript"),
                E::Text("FlagBadGraphicsColor"),
                E::Text("FlagDeleteObjectColor"),
                E::Text("FlagDesignIssueColor"),
                E::Text("GrindHighlightColor"),
                E::Text("GrindZoom", e_XmlText::Number),
                E::Holder("AllLevelsScript", {"LuaScript"}),
                E::Text("LuaScript"),
            })));
    return schema;
}

} // namespace TarnelCore
