#include "engine/tobjects/TObjectSchemas.h"

#include "engine/graphics/view/CoordParser.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace zyn {
namespace {

using Entries = std::vector<std::string>;

// What a key means is named by its owner: "TObject" for a key that every type reading it reads
// alike, else the type or part that reads it its own way ("TVideo Width" is a whole number,
// "TObject Width" any number). Keys are named so, not by their bare names, because the
// settings documents' schemas hold these elements beside keys of the same names of their own.
class KeyCatalogue {
public:
    explicit KeyCatalogue(std::vector<XmlSchemaElement> & elements) : m_Elements(elements) {}

    // A key holding text of the kind; name may end in "{os}".
    std::string Text(const std::string & owner, const std::string & name, e_XmlText text = e_XmlText::Any)
    {
        return Add(name, XmlSchemaElement::Text(KeyOf(owner, name), text));
    }
    // A key holding a text that the reader reads with a parser of its own, and the numbers of
    // such a text where they have a limit (see XmlSchemaElement::Reading).
    std::string Read(const std::string & owner, const std::string & name, const char * kind,
                     bool (*reads)(const std::string &), std::vector<double> (*numbers)(const std::string &) = nullptr)
    {
        return Add(name, XmlSchemaElement::Text(KeyOf(owner, name)).Reading(kind, reads, numbers));
    }
    // A key holding keys of its own.
    std::string Part(const std::string & owner, const std::string & name, Entries children)
    {
        return Add(name, XmlSchemaElement::Holder(KeyOf(owner, name), std::move(children)));
    }

    // The name of the element that describes the owner's key.
    static std::string KeyOf(const std::string & owner, const std::string & name)
    {
        const std::string os = "{os}";
        const bool platformed = name.size() > os.size() && name.compare(name.size() - os.size(), os.size(), os) == 0;
        return owner + " " + (platformed ? name.substr(0, name.size() - os.size()) : name);
    }

private:
    std::string Add(const std::string & name, XmlSchemaElement element)
    {
        const std::string key = element.name;
        const bool known = std::any_of(m_Elements.begin(), m_Elements.end(),
                                       [&key](const XmlSchemaElement & e) { return e.name == key; });
        if (!known) {
            m_Elements.push_back(std::move(element));
        }
        return name + ":" + key;
    }

    std::vector<XmlSchemaElement> & m_Elements;
};

// The entries of the parts, each once, in order.
Entries Joined(std::initializer_list<Entries> parts)
{
    Entries joined;
    for (const Entries & part : parts) {
        std::copy_if(part.begin(), part.end(), std::back_inserter(joined), [&joined](const std::string & entry) {
            return std::find(joined.begin(), joined.end(), entry) == joined.end();
        });
    }
    return joined;
}

const char c_Shared[] = "TObject";

// The coordinate texts of the keys that hold them, as CoordParser reads them.
const char c_Place[] = "a place such as \"left 10, top 20\", \"center\" or \"right -5, bottom 0\"";
const char c_RelativePoint[] = "a point of the object such as \"0.5, 0.5\", \"center\" or \"right, bottom\"";
const char c_Scale[] = "a scale such as \"1.5\" or \"2, 0.5\"";
const char c_Range[] = "a number or a range such as \"2-4\"";

bool ReadsPlace(const std::string & text)
{
    return impl::CoordParser::ParseXYString(text, nullptr, nullptr);
}

bool ReadsRelativePoint(const std::string & text)
{
    PointT<float> point;
    return text.empty() || impl::CoordParser::ParseSTString(text, point);
}

bool ReadsScale(const std::string & text)
{
    PointT<float> scale;
    return impl::CoordParser::ParseScaleString(text, scale);
}

// The offsets of a place that reads, each after its keyword: "right -5, bottom 0" holds -5 and 0.
std::vector<double> PlaceNumbers(const std::string & text)
{
    PointT<float> point;
    impl::CoordParser::ParseXYString(text, nullptr, &point);
    return {point.x, point.y};
}

// The fractions of the object's size of a point that reads: "right, bottom" is 1 and 1.
std::vector<double> RelativePointNumbers(const std::string & text)
{
    PointT<float> point;
    impl::CoordParser::ParseSTString(text, point);
    return {point.x, point.y};
}

std::vector<double> ScaleNumbers(const std::string & text)
{
    PointT<float> scale;
    impl::CoordParser::ParseScaleString(text, scale);
    return {scale.x, scale.y};
}

bool ReadsRange(const std::string & text)
{
    return impl::CoordParser::ParseRange(text, 0.0f, nullptr, nullptr);
}

// Both ends of a range that reads.
std::vector<double> RangeNumbers(const std::string & text)
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    impl::CoordParser::ParseRange(text, 0.0f, &minimum, &maximum);
    return {minimum, maximum};
}

// What TObjectList reads of every object before its type does.
Entries ListKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "Platform"), keys.Text(c_Shared, "LoadOnDemand", e_XmlText::Flag),
            keys.Text(c_Shared, "Optional", e_XmlText::Flag)};
}

// What TObject reads of every visual object, and what others read of any visual object: the
// game's passages "Size" and "MaxScale" of the object that the location screen's effects name
// as their marker (game/locations/LocPassage.cpp), the front end the transition animations of
// a popup's objects (frontend/DefaultPopupElementsExtractor.cpp).
Entries VisualKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "Enabled", e_XmlText::Flag),
            keys.Text(c_Shared, "Optional", e_XmlText::Flag),
            keys.Text(c_Shared, "Size", e_XmlText::Number),
            keys.Text(c_Shared, "MaxScale", e_XmlText::Number),
            keys.Text(c_Shared, "OpenTransitionAnimation"),
            keys.Text(c_Shared, "CloseTransitionAnimation")};
}

// LoadRectPlacement without a size.
Entries PlacementKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "MaintainIntegerPosition", e_XmlText::Flag), keys.Read(c_Shared, "Center{os}", c_RelativePoint, ReadsRelativePoint, RelativePointNumbers),
            keys.Read(c_Shared, "Position{os}", c_Place, ReadsPlace, PlaceNumbers), keys.Read(c_Shared, "Translation{os}", c_Place, ReadsPlace, PlaceNumbers)};
}

// The placement and ChangePlacementCenter.
Entries MovedPlacementKeys(KeyCatalogue & keys)
{
    return Joined({PlacementKeys(keys), {keys.Read(c_Shared, "ChangeCenter{os}", c_RelativePoint, ReadsRelativePoint, RelativePointNumbers)}});
}

Entries BoxKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "Width{os}", e_XmlText::Number), keys.Text(c_Shared, "Height{os}", e_XmlText::Number)};
}

Entries TextureTraitKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "UseCompression", e_XmlText::Flag),
            keys.Text(c_Shared, "LeaveBlankAreas", e_XmlText::Flag),
            keys.Text(c_Shared, "WithOpaqueMask", e_XmlText::Flag)};
}

// LoadSpriteAppearance without a framed sprite.
Entries AppearanceKeys(KeyCatalogue & keys)
{
    return Joined({MovedPlacementKeys(keys),
                   {keys.Text(c_Shared, "Interpolate", e_XmlText::Flag), keys.Read(c_Shared, "CenterXY{os}", c_Place, ReadsPlace, PlaceNumbers),
                    keys.Text(c_Shared, "Color"), keys.Text(c_Shared, "Alpha", e_XmlText::Number),
                    keys.Read(c_Shared, "Scale{os}", c_Scale, ReadsScale, ScaleNumbers), keys.Read(c_Shared, "RotationCenter", c_RelativePoint, ReadsRelativePoint, RelativePointNumbers),
                    keys.Text(c_Shared, "RotateAngle", e_XmlText::Number),
                    keys.Text(c_Shared, "AlphaBlending", e_XmlText::Flag)}});
}

// TSpriteBase::CreateSprite with its appearance.
Entries SpriteKeys(KeyCatalogue & keys)
{
    return Joined({VisualKeys(keys), TextureTraitKeys(keys), AppearanceKeys(keys),
                   {keys.Text(c_Shared, "Source{os}"), keys.Text(c_Shared, "Sprite"),
                    keys.Text(c_Shared, "Frames{os}", e_XmlText::Whole),
                    keys.Text(c_Shared, "KeepSourceImage", e_XmlText::Flag),
                    keys.Text(c_Shared, "StartFrame", e_XmlText::Number)}});
}

// The game's award popup reads the animations of its trophy sample, a picture
// (game/ui/GameAwardPopup.cpp).
Entries ImageKeys(KeyCatalogue & keys)
{
    return Joined({SpriteKeys(keys), {keys.Text("TImage", "OpenAnimation"), keys.Text("TImage", "ShowAnimation")}});
}

Entries TiledImageKeys(KeyCatalogue & keys)
{
    return Joined({VisualKeys(keys), TextureTraitKeys(keys), AppearanceKeys(keys),
                   {keys.Text(c_Shared, "Source{os}"), keys.Text(c_Shared, "KeepSourceImage", e_XmlText::Flag),
                    keys.Text("TTiledImage", "MinTileSize", e_XmlText::Whole),
                    keys.Text("TTiledImage", "MaxTileSize", e_XmlText::Whole)}});
}

// A sound that an object plays: TSound reads its event from "Event" or from its own text.
std::string SoundPart(KeyCatalogue & keys, const std::string & name)
{
    return keys.Part(c_Shared, name,
                     {keys.Text(c_Shared, "PlayOnLoad", e_XmlText::Flag), keys.Text(c_Shared, "Event")});
}

Entries SpriteAniKeys(KeyCatalogue & keys)
{
    return Joined({SpriteKeys(keys),
                   {keys.Text(c_Shared, "RotateSpeed", e_XmlText::Number),
                    keys.Text(c_Shared, "AlphaSpeed", e_XmlText::Number),
                    keys.Text(c_Shared, "FrameRate{os}", e_XmlText::Number),
                    keys.Text("TSpriteAni", "LoopDelay", e_XmlText::Point),
                    keys.Text(c_Shared, "Loop", e_XmlText::Flag), SoundPart(keys, "Sound")}});
}

// TParticleEmitter with the keys of either effects back end (the magic one reads LoopMode and
// Direction, the pyro one ExactParticleCountEmitter). The game reads "StartOnEarn" of the game
// panel's emitters (game/ui/UIPanel.cpp), "FrenzyLevel" of the location's vanishing bangs
// (game/locations/effects/LocVanishEffect.cpp) and the start delays under "Properties" of its
// advice effects (game/locations/effects/LocAdviceEffect.cpp).
Entries EmitterKeys(KeyCatalogue & keys)
{
    const char owner[] = "TParticleEmitter";
    return Joined({VisualKeys(keys), PlacementKeys(keys),
                   {keys.Text(owner, "AlwaysActive", e_XmlText::Flag), keys.Text(owner, "SpeedMult", e_XmlText::Number),
                    SoundPart(keys, "Sound"), keys.Text(c_Shared, "Source{os}"), keys.Text(owner, "EmitterName"),
                    keys.Text(owner, "RandomPos"), keys.Text(owner, "Scale{os}", e_XmlText::Number),
                    keys.Read(owner, "StartDelay", c_Range, ReadsRange, RangeNumbers),
                    keys.Text(owner, "RestartNotAliveDelay", e_XmlText::Number),
                    keys.Read(owner, "RestartPeriod", c_Range, ReadsRange, RangeNumbers), keys.Text(owner, "TravelPath", e_XmlText::Numbers), keys.Text(owner, "TravelMode"),
                    keys.Text(owner, "TravelSpeed", e_XmlText::Number), keys.Text(owner, "LoopMode"),
                    keys.Text(owner, "Direction", e_XmlText::Number),
                    keys.Text(owner, "ExactParticleCountEmitter", e_XmlText::Flag),
                    keys.Text(owner, "StartOnEarn", e_XmlText::Flag),
                    keys.Text(owner, "FrenzyLevel", e_XmlText::Whole),
                    keys.Part(owner, "Properties",
                              {keys.Text(owner, "MinStartDelay", e_XmlText::Number),
                               keys.Text(owner, "MaxStartDelay", e_XmlText::Number)})}});
}

Entries TextKeys(KeyCatalogue & keys)
{
    const char owner[] = "TText";
    return Joined({VisualKeys(keys), BoxKeys(keys), MovedPlacementKeys(keys),
                   {keys.Text(owner, "Source{os}"), keys.Text(owner, "HOffset{os}", e_XmlText::Number),
                    keys.Text(owner, "VOffset{os}", e_XmlText::Number), keys.Text(c_Shared, "Color"),
                    keys.Text(c_Shared, "Alpha", e_XmlText::Number), keys.Text(c_Shared, "BackgroundColor"),
                    keys.Text(owner, "HAlignment{os}"), keys.Text(owner, "VAlignment{os}"),
                    keys.Text(owner, "WordWrap", e_XmlText::Flag), keys.Text(c_Shared, "Capitalize", e_XmlText::Flag),
                    keys.Text(owner, "EvenLines", e_XmlText::Flag), keys.Text(owner, "TextId"),
                    keys.Text(owner, "Text")}});
}

// A button look (LoadButtonTheme and LoadControlMask): the keys that a prefix ("_true") may
// give a look of its own are read bare too, as that look's defaults.
Entries ThemeKeys(KeyCatalogue & keys, const std::string & prefix)
{
    const char owner[] = "TButton";
    Entries entries = {keys.Text(owner, prefix + "Frames{os}", e_XmlText::Whole),
                       keys.Text(c_Shared, prefix + "FrameRate{os}", e_XmlText::Number),
                       keys.Text(c_Shared, prefix + "Loop", e_XmlText::Flag),
                       keys.Text(owner, prefix + "MouseoverFrames", e_XmlText::Whole),
                       keys.Text(owner, prefix + "PressedFrames", e_XmlText::Whole),
                       keys.Text(owner, prefix + "GrayedFrames", e_XmlText::Whole),
                       keys.Read(owner, prefix + "MaskPosition{os}", c_Place, ReadsPlace, PlaceNumbers), keys.Text(owner, prefix + "SourceMask{os}")};
    if (prefix.empty()) {
        const Entries bare = {keys.Text(c_Shared, "Source{os}"), keys.Text(c_Shared, "UseCompression", e_XmlText::Flag),
                              keys.Text(owner, "Fade", e_XmlText::Flag)};
        entries.insert(entries.end(), bare.begin(), bare.end());
    }
    return entries;
}

// What TButtonCore reads of a button or a check box.
Entries ButtonCoreKeys(KeyCatalogue & keys)
{
    return Joined({VisualKeys(keys), MovedPlacementKeys(keys), ThemeKeys(keys, std::string()),
                   {SoundPart(keys, "SoundMouseover"), SoundPart(keys, "SoundPressed")}});
}

Entries ButtonKeys(KeyCatalogue & keys)
{
    const char owner[] = "TButton";
    const Entries caption =
        Joined({TextKeys(keys),
                {keys.Read(owner, "MouseOverPosition{os}", c_Place, ReadsPlace, PlaceNumbers), keys.Read(owner, "PressedPosition{os}", c_Place, ReadsPlace, PlaceNumbers),
                 keys.Read(owner, "GrayedPosition{os}", c_Place, ReadsPlace, PlaceNumbers), keys.Text(owner, "HyperlinkStyle", e_XmlText::Flag),
                 keys.Text(owner, "MouseOverFont{os}"), keys.Text(owner, "PressedFont{os}"),
                 keys.Text(owner, "GrayedFont{os}")}});
    return Joined({ButtonCoreKeys(keys),
                   {keys.Text(c_Shared, "Alpha", e_XmlText::Number), keys.Text(owner, "Grayed", e_XmlText::Flag),
                    keys.Text(owner, "Depressed", e_XmlText::Flag), keys.Part(owner, "Caption", caption)}});
}

// The settings screen reads "MusicFadeTime" of its music check box
// (engine/standard_screens/SettingsScreen.cpp).
Entries CheckBoxKeys(KeyCatalogue & keys)
{
    return Joined({ButtonCoreKeys(keys), ThemeKeys(keys, "_true"), ThemeKeys(keys, "_false"),
                   {keys.Text("TCheckBox", "MusicFadeTime", e_XmlText::Number)}});
}

Entries SliderKeys(KeyCatalogue & keys)
{
    return Joined({VisualKeys(keys), BoxKeys(keys), MovedPlacementKeys(keys), ThemeKeys(keys, std::string()),
                   {keys.Text("TSlider", "Orientation")}});
}

Entries EditKeys(KeyCatalogue & keys)
{
    const char owner[] = "TEdit";
    return Joined({VisualKeys(keys), BoxKeys(keys), MovedPlacementKeys(keys),
                   {keys.Text(owner, "Source{os}"), keys.Text(c_Shared, "Capitalize", e_XmlText::Flag),
                    keys.Text(owner, "CapitalizeFirstLetter", e_XmlText::Flag),
                    keys.Text(owner, "SoundActive", e_XmlText::Flag), keys.Text(owner, "SoundSource"),
                    keys.Part(owner, "Cursor", {keys.Text(c_Shared, "Source{os}")}), keys.Text(owner, "WhiteList"),
                    keys.Text(owner, "BlackList")}});
}

Entries CursorKeys(KeyCatalogue & keys)
{
    const char owner[] = "TCursor";
    const std::string effect = keys.Part(owner, "ClickParticleEffect", EmitterKeys(keys));
    // An effect for each type of object clicked, named by the type.
    const std::string perType =
        keys.Part(owner, "ObjectClickParticleEffect", {"*:" + KeyCatalogue::KeyOf(owner, "ClickParticleEffect")});
    return Joined({SpriteAniKeys(keys), {keys.Read(owner, "ClickPoint{os}", c_Place, ReadsPlace, PlaceNumbers), effect, perType}});
}

Entries MessageKeys(KeyCatalogue & keys)
{
    const char owner[] = "TMessage";
    const Entries text = {keys.Text(owner, "TextId")};
    return {keys.Text(owner, "SourceImage"), keys.Part(owner, "Header", text), keys.Part(owner, "Message", text),
            keys.Text(owner, "Buttons"), keys.Text(owner, "DefaultButton"), keys.Text(owner, "Sound")};
}

Entries VideoKeys(KeyCatalogue & keys)
{
    const char owner[] = "TVideo";
    return Joined({VisualKeys(keys), MovedPlacementKeys(keys),
                   {keys.Text(owner, "Luminance", e_XmlText::Flag), keys.Text(c_Shared, "Source{os}"),
                    keys.Text(owner, "KeepAspectRatio", e_XmlText::Flag), keys.Text(owner, "FitToScreen", e_XmlText::Flag),
                    keys.Text(owner, "Width{os}", e_XmlText::Whole), keys.Text(owner, "Height{os}", e_XmlText::Whole),
                    keys.Text(owner, "AudioVolume", e_XmlText::Number), keys.Text(c_Shared, "Loop", e_XmlText::Flag)}});
}

// What TPanel reads: a panel is an object list of its own, holding groups and nested lists as
// "TObjects" does.
Entries PanelListKeys(KeyCatalogue & keys)
{
    return Joined({VisualKeys(keys), BoxKeys(keys), MovedPlacementKeys(keys),
                   {keys.Text("TPanel", "ClickArea", e_XmlText::Flag), keys.Text(c_Shared, "BackgroundColor"),
                    "TObjects"},
                   TObjectSchemas::GroupEntries()});
}

// With the parts that others read of a panel: "Properties", "Samples" and "Tools" of the game
// panel by its tool row and task board (game/ui/ToolRow.cpp, game/ui/UIPanel.cpp), "Dropdown"
// (a row of the resolution list) by engine/standard_screens/ResolutionDropdown.cpp.
Entries PanelKeys(KeyCatalogue & keys)
{
    const char owner[] = "TPanel";
    const std::string properties = keys.Part(
        owner, "Properties",
        {keys.Text(owner, "ToolFontActive"), keys.Text(owner, "ToolFontNotAvailable"), keys.Text(owner, "HOMask")});
    const std::string samples =
        keys.Part(owner, "Samples",
                  {keys.Text(owner, "Offset", e_XmlText::Number), keys.Part(owner, "ApplyToolButton", ButtonKeys(keys)),
                   keys.Part(owner, "BuyToolButton", ButtonKeys(keys)), keys.Part(owner, "ToolImage", SpriteKeys(keys)),
                   keys.Part(owner, "ToolIsActive", EmitterKeys(keys)),
                   keys.Part(owner, "SpecialSearchActive", EmitterKeys(keys))});
    const std::string dropdown =
        keys.Part(owner, "Dropdown", Joined({PlacementKeys(keys), {keys.Text(c_Shared, "Source{os}")}}));
    return Joined({PanelListKeys(keys), {properties, samples, keys.Text(owner, "Tools"), dropdown}});
}

// A tooltip's look: a panel, with where it binds to the pointer and its timing.
Entries TooltipKeys(KeyCatalogue & keys)
{
    const char owner[] = "Tooltip";
    return Joined({PanelListKeys(keys),
                   {keys.Text(owner, "BindingPos"),
                    keys.Part(owner, "Properties",
                              {keys.Text(owner, "ShowDelay", e_XmlText::Number),
                               keys.Text(owner, "FadeInTime", e_XmlText::Number)})}});
}

Entries ScrollPanelKeys(KeyCatalogue & keys)
{
    const char owner[] = "TScrollPanel";
    return Joined({PanelKeys(keys),
                   {keys.Text(owner, "ScrollSpeed", e_XmlText::Number),
                    keys.Text(owner, "ObjectsAutoOffset", e_XmlText::Number),
                    keys.Text(owner, "AutoArrange", e_XmlText::Flag)}});
}

Entries PackedImageKeys(KeyCatalogue & keys)
{
    return Joined({TiledImageKeys(keys), {keys.Text("TPackedImage", "AtlasSource")}});
}

Entries FlyingTextKeys(KeyCatalogue & keys)
{
    return Joined({TextKeys(keys),
                   {keys.Text("TFlyingText", "FlySpeed", e_XmlText::Point), keys.Text("TFlyingText", "FadeSpeed", e_XmlText::Number)}});
}

Entries SoundKeys(KeyCatalogue & keys)
{
    return {keys.Text(c_Shared, "PlayOnLoad", e_XmlText::Flag), keys.Text(c_Shared, "Event")};
}

struct TypeKeys {
    const char * type;
    Entries (*keys)(KeyCatalogue &);
};

// The types that the registry makes, in its order, each with the keys that its reader reads.
const TypeKeys c_Types[] = {
    {"TPanel", PanelKeys},       {"TScrollPanel", ScrollPanelKeys},   {"TImage", ImageKeys},
    {"TPackedImage", PackedImageKeys}, {"TTiledImage", TiledImageKeys}, {"TSpriteAni", SpriteAniKeys},
    {"TParticleEmitter", EmitterKeys}, {"TText", TextKeys},             {"TFlyingText", FlyingTextKeys},
    {"TMessage", MessageKeys},   {"TCursor", CursorKeys},             {"TButton", ButtonKeys},
    {"TCheckBox", CheckBoxKeys}, {"TSlider", SliderKeys},             {"TEdit", EditKeys},
    {"TSound", SoundKeys},       {"TMusic", SoundKeys},               {"TVideo", VideoKeys},
};

// The keys of a group besides its objects: TButtonCore reads framework's TButton/LongPress.
Entries GroupKeys(KeyCatalogue & keys, const std::string & type)
{
    return type == "TButton" ? Entries{keys.Text("TButton", "LongPress", e_XmlText::Number)} : Entries();
}

} // namespace

std::vector<XmlSchemaElement> TObjectSchemas::WithTObjects(std::vector<XmlSchemaElement> elements)
{
    std::vector<XmlSchemaElement> added = {
        XmlSchemaElement::Holder("TObjects", Joined({{"TObjects"}, GroupEntries()}))};
    KeyCatalogue keys(added);
    for (const TypeKeys & type : c_Types) {
        const std::string name = type.type;
        added.push_back(
            XmlSchemaElement::Holder(name + " group", Joined({GroupKeys(keys, name), {"*:" + name + " object"}})));
        added.push_back(XmlSchemaElement::Holder(name + " object", Joined({ListKeys(keys), type.keys(keys)}),
                                                 {"copy_contents"}));
    }
    added.push_back(XmlSchemaElement::Holder("Tooltip", TooltipKeys(keys)));
    elements.insert(elements.end(), added.begin(), added.end());
    return elements;
}

std::vector<std::string> TObjectSchemas::GroupEntries()
{
    Entries entries;
    std::transform(std::begin(c_Types), std::end(c_Types), std::back_inserter(entries),
                   [](const TypeKeys & type) { return std::string(type.type) + ":" + type.type + " group"; });
    return entries;
}

} // namespace zyn
