/*
 * Checks how LocLayer reads a tree of Group elements and what the built tree then answers.
 * ReadLayer parses element text through the test support and builds the tree with a null second
 * argument. Only the packed-rect test passes a parsed extension tree there instead, and it then
 * feeds a second tree to ReadPacked before calling ClearPackedRects. The word tables for types and
 * render layers, name splitting, the Position and other keys with their defaults, and the errors
 * for a missing Type or Name are checked first. Shared trees are then searched by path, measured,
 * moved, and walked by Calc and Render while recording sinks log the order of visits, and
 * LocLayerId parsing and formatting are checked last.
 */
#include "game/locations/LocLayer.h"

#include "game/locations/LocLayerId.h"
#include "support/LocationXml.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RectT;
using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// Parses the element text and builds the layer tree from it with a null second argument; the
// returned handle holds the new tree for the test.
RefCounterPtr<LocLayer> ReadLayer(const XmlElementText & group)
{
    return new LocLayer(*zyn::test::ParseXml(group.Text()), nullptr);
}

TEST(LocLayerTest, TypeTableBothWays)
{
    // The two passage words share the value 8, so the table maps several words to one value;
    // turning 8 back into a word below gives LocationPassage.
    const std::vector<std::pair<const char *, int>> rows = {
        {"Folder", 0}, {"Closeup", 1}, {"Background", 2}, {"Animation", 3}, {"Drag", 4}, {"Drop", 5},
        {"SearchObject", 6}, {"Inventory", 7}, {"LocationPassage", 8}, {"SubLocationPassage", 8},
        {"GhostPortal", 9}, {"Mask", 10}, {"Image", 11}, {"ClickSite", 12}, {"SearchObjectOptional", 13},
        {"TransparentMask", 14},
    };
    for (const auto & [word, value] : rows) {
        // Starting at -1, outside the table, makes a missing write visible.
        int type = -1;
        EXPECT_TRUE(LocLayer::ParseTypeWord(word, type)) << word;
        EXPECT_EQ(type, value) << word;
    }
    EXPECT_EQ(LocLayer::MakeTypeWord(8), "LocationPassage");
    EXPECT_EQ(LocLayer::MakeTypeWord(13), "SearchObjectOptional");
    // 15 is one past the largest value in the table and -1 lies below the smallest; both give an
    // empty word.
    EXPECT_EQ(LocLayer::MakeTypeWord(15), "");
    EXPECT_EQ(LocLayer::MakeTypeWord(-1), "");
    // Matching is exact: another letter case, a trailing blank, empty text and part of a word all
    // fail.
    for (const char * word : {"folder", "FOLDER", "Folder ", "", "Passage"}) {
        int type = -1;
        EXPECT_FALSE(LocLayer::ParseTypeWord(word, type)) << word;
        // A failed parse leaves the output at its starting -1.
        EXPECT_EQ(type, -1);
    }
}

TEST(LocLayerTest, RenderLayerNames)
{
    // The array index is the render-layer value, so names[value] pairs each value from 0 to 7 with
    // its name in both directions.
    const char * names[] = {"Null", "LocLayerBack", "LocLayer", "LocLayerTop", "ParallaxLevelTop",
                            "LocationTop", "LocationOverlayTop", "UITop"};
    for (int value = 0; value < 8; ++value) {
        EXPECT_EQ(LocLayer::ParseLayerType(names[value]), value);
        EXPECT_EQ(LocLayer::MakeLayerTypeName(value), names[value]);
    }
    // Unknown names, including a lowercase one and one with a trailing blank, read as
    // LocRenderLayer instead of failing.
    for (const char * name : {"", "uitop", "Top", "LocLayer "}) {
        EXPECT_EQ(LocLayer::ParseLayerType(name), LocRenderLayer) << name;
    }
    // 8 is one past the last name and -1 lies before the first; both give empty text.
    EXPECT_EQ(LocLayer::MakeLayerTypeName(8), "");
    EXPECT_EQ(LocLayer::MakeLayerTypeName(-1), "");
}

TEST(LocLayerTest, SplitNameAndShortName)
{
    struct Case {
        const char * text;
        const char * base;
        const char * tail;
    };
    // SplitName trims blanks and tabs at both ends, then takes the text before the first run of
    // blanks or tabs as the base and the trimmed rest as the tail: "\tcup\t 2  left\t" gives "cup"
    // and "2  left", keeping the inner double blank.
    for (const Case & c : {Case{"cup", "cup", ""}, Case{"  cup 2 ", "cup", "2"}, Case{"\tcup\t 2  left\t", "cup", "2  left"},
                           Case{"", "", ""}, Case{" \t ", "", ""}}) {
        // Both outputs start as "x", so the empty cases show that SplitName writes empty text
        // rather than leaving the old value.
        std::string base = "x";
        std::string tail = "x";
        LocLayer::SplitName(c.text, base, tail);
        EXPECT_EQ(base, c.base) << '"' << c.text << '"';
        EXPECT_EQ(tail, c.tail) << '"' << c.text << '"';
    }
    const auto layer = ReadLayer(LayerXml("Background", "  old lamp "));
    // The trimmed name keeps its inner blank; the object name is the base part of the same split.
    EXPECT_EQ(layer->GetName(false), "old lamp");
    EXPECT_EQ(layer->GetObjectName(), "old");
}

TEST(LocLayerTest, PositionKeyTable)
{
    struct Case {
        std::string text;
        RectT<float> rect;
    };
    // PositionText lists left, right, top, bottom, while RectT takes left, top, right, bottom, so
    // (10, 110, 20, 220) becomes RectT(10, 20, 110, 220). Anything other than four integer fields
    // that fit an int gives the empty rectangle: three fields, a trailing comma, a letter, an
    // empty field, 2147483648 (one past the int maximum) or empty text. Blanks around the fields
    // are allowed.
    const std::vector<Case> cases = {
        {PositionText(10, 110, 20, 220), RectT<float>(10, 20, 110, 220)},
        {" -5 , 5 ,-7, 7 ", RectT<float>(-5, -7, 5, 7)},
        {"10,110,20", RectT<float>()},
        {"10,110,20,220,", RectT<float>()},
        {"10,110,x,220", RectT<float>()},
        {"10,110,,220", RectT<float>()},
        {"10,2147483648,20,220", RectT<float>()},
        {"", RectT<float>()},
    };
    for (const Case & c : cases) {
        const auto layer = ReadLayer(LayerXml("Background", "b").Key("Position", c.text));
        EXPECT_EQ(layer->GetOwnRect(), c.rect) << c.text;
    }
}

TEST(LocLayerTest, KeysAndTheirDefaults)
{
    // A layer with only Type and Name has ExtractId 0, is not multi-position, has an empty own
    // source, has scale 1 on both axes, is not clonable and, as the root, has no parent.
    const auto bare = ReadLayer(LayerXml("Mask", "m"));
    EXPECT_EQ(bare->GetType(), LocLayerMask);
    EXPECT_EQ(bare->GetExtractId(), 0);
    EXPECT_FALSE(bare->IsMultiPosition());
    EXPECT_EQ(bare->GetOwnSource(), "");
    EXPECT_EQ(bare->GetScaleX(), 1.0f);
    EXPECT_EQ(bare->GetScaleY(), 1.0f);
    EXPECT_FALSE(bare->IsClonable());
    EXPECT_EQ(bare->GetParent(), nullptr);

    struct Case {
        const char * extractId;
        int read;
    };
    // Numbers that do not fit an int are unparsable, never wrapped.
    for (const Case & c : {Case{"17", 17}, Case{"-3", -3}, Case{"seven", 0}, Case{"2147483648", 0},
                           Case{"4294967313", 0}, Case{"", 0}}) {
        // 4294967313 is 2^32 + 17, so a reader that wrapped to 32 bits would give 17; like the
        // other unreadable texts, it gives 0.
        const auto layer = ReadLayer(LayerXml("Mask", "m").Key("ExtractId", c.extractId));
        EXPECT_EQ(layer->GetExtractId(), c.read) << c.extractId;
    }
    // Only "true", "True" and "1" set the flag; "TRUE", "yes", "0" and empty text leave it off, so
    // the comparison is not case-blind.
    for (const char * truth : {"true", "True", "1"}) {
        EXPECT_TRUE(ReadLayer(LayerXml("Mask", "m").Key("MultiPosition", truth))->IsMultiPosition());
    }
    for (const char * other : {"TRUE", "yes", "0", ""}) {
        EXPECT_FALSE(ReadLayer(LayerXml("Mask", "m").Key("MultiPosition", other))->IsMultiPosition());
    }
}

TEST(LocLayerTest, TypeAndNameAreRequired)
{
    // Each message names the element path, the layer in quotes (or '?' when it has no name) and
    // the missing child.
    const std::string invalid = "XML node error: Group, the layer ";
    // A lowercase type word is reported the same way as an absent Type.
    EXPECT_EQ(zyn::test::ThrownMessage([] { ReadLayer(LayerXml("folder", "f")); }),
              invalid + "'f'. Missing or invalid child: Type");
    EXPECT_EQ(zyn::test::ThrownMessage([] { ReadLayer(XmlElementText("Group").Key("Name", "f")); }),
              invalid + "'f'. Missing or invalid child: Type");
    // An empty Name counts as missing, just like no Name key at all.
    EXPECT_EQ(zyn::test::ThrownMessage([] { ReadLayer(LayerXml("Folder", "")); }),
              invalid + "'?'. Missing or invalid child: Name");
    EXPECT_EQ(zyn::test::ThrownMessage([] { ReadLayer(XmlElementText("Group").Key("Type", "Folder")); }),
              invalid + "'?'. Missing or invalid child: Name");
    // A nested layer names its own element path and its layer among its siblings.
    EXPECT_EQ(zyn::test::ThrownMessage([] {
                  // The Image "i" before it reads fine; the throw comes at "b", two Group levels
                  // down.
                  ReadLayer(LayerXml("Folder", "f").Add(LayerXml("Image", "i")).Add(LayerXml("Bogus", "b")));
              }),
              "XML node error: Group/Group, the layer 'f/b'. Missing or invalid child: Type");
}

TEST(LocLayerTest, ImageDirectlyUnderAFolderIsASearchObject)
{
    // Only the Image directly under the Folder turns into a SearchObject; Images under a Closeup
    // or under a SearchObject keep type Image.
    const auto root = ReadLayer(LayerXml("Folder", "root")
                                    .Add(LayerXml("Image", "cup"))
                                    .Add(LayerXml("Closeup", "box").Add(LayerXml("Image", "lid")))
                                    .Add(LayerXml("SearchObject", "vase").Add(LayerXml("Image", "vase part"))));
    const auto & children = root->GetChildren();
    EXPECT_EQ(children[0]->GetType(), LocLayerSearchObject);
    EXPECT_EQ(children[1]->GetChildren()[0]->GetType(), LocLayerImage);
    EXPECT_EQ(children[2]->GetChildren()[0]->GetType(), LocLayerImage);
    // GetParent gives the very object the root handle holds.
    EXPECT_EQ(children[1]->GetParent(), root.Get());
}

// root
//   Level One            (Folder)
//     Cup 1, cup 2       (search objects)
//     Drawer             (Closeup) with Knob (Background)
//   sky                  (Background)
RefCounterPtr<LocLayer> SampleTree()
{
    // " Level One " carries blanks that trimming drops, "Cup 1" and "cup 2" differ in letter case,
    // and Drawer's Source is empty, so its source comes from Knob; only Cup 1 has a position.
    return ReadLayer(LayerXml("Folder", "root")
                         .Add(LayerXml("Folder", " Level One ")
                                  .Add(LayerXml("SearchObject", "Cup 1").Key("Position", PositionText(10, 20, 10, 20)))
                                  .Add(LayerXml("SearchObject", "cup 2"))
                                  .Add(LayerXml("Closeup", "Drawer")
                                           .Key("Source", "")
                                           .Add(LayerXml("Background", "Knob").Key("Source", "gfx/knob"))))
                         .Add(LayerXml("Background", "sky").Key("Source", "gfx/sky")));
}

TEST(LocLayerTest, FindChildIgnoresCaseAndSurroundingBlanks)
{
    const auto root = SampleTree();
    LocLayer * level = root->GetChildren()[0].Get();
    // Each path segment is compared trimmed and case-blind, so "level one" finds " Level One ".
    EXPECT_EQ(root->FindChild("level one"), level);
    // Each slash descends one level, and each segment searches only the children of the layer
    // found so far.
    EXPECT_EQ(root->FindChild("LEVEL ONE/drawer/KNOB"), level->GetChildren()[2]->GetChildren()[0].Get());
    EXPECT_EQ(root->FindChild("level one/cup 2"), level->GetChildren()[1].Get());
    // Names must match whole: "cup" matches neither "Cup 1" nor "cup 2".
    EXPECT_EQ(root->FindChild("level one/cup"), nullptr);
    EXPECT_EQ(root->FindChild("level one/nothing"), nullptr);
    // Knob is two levels below the root, so a single segment from the root does not reach it.
    EXPECT_EQ(root->FindChild("knob"), nullptr);
    EXPECT_EQ(root->FindChild(""), nullptr);
    // Empty text and an empty last segment both find nothing.
    EXPECT_EQ(root->FindChild("level one/"), nullptr);
}

TEST(LocLayerTest, NamesPathsAndNavigation)
{
    const auto root = SampleTree();
    LocLayer & level = *root->GetChildren()[0];
    LocLayer & drawer = *level.GetChildren()[2];
    LocLayer & knob = *drawer.GetChildren()[0];
    // A path is made of the names of the ancestors below the root, so the root and its direct
    // child both have an empty path, and "root" is left out of the knob's path.
    EXPECT_EQ(root->GetPath(), "");
    EXPECT_EQ(level.GetPath(), "");
    EXPECT_EQ(level.GetName(true), "Level One");
    EXPECT_EQ(knob.GetPath(), "Level One/Drawer");
    // GetName(true) joins the path and the trimmed name with a slash.
    EXPECT_EQ(knob.GetName(true), "Level One/Drawer/Knob");
    EXPECT_EQ(&knob.GetRoot(), root.Get());
    // GetLastLeaf follows the last child down until a layer has no children: "sky" from the root,
    // Knob through Drawer from "Level One", and a leaf is its own last leaf.
    EXPECT_EQ(&root->GetLastLeaf(), root->GetChildren()[1].Get());
    EXPECT_EQ(&level.GetLastLeaf(), &knob);
    EXPECT_EQ(&knob.GetLastLeaf(), &knob);
    // Contains holds for the layer itself and for its descendants, not for an ancestor, and is
    // false for null.
    EXPECT_TRUE(root->Contains(&knob));
    EXPECT_TRUE(knob.Contains(&knob));
    EXPECT_FALSE(knob.Contains(&drawer));
    EXPECT_FALSE(root->Contains(nullptr));
    // An empty own source falls back to the first non-empty source among the descendants, searched
    // depth-first: Drawer gets gfx/knob, and so does the root, which reaches Knob through "Level
    // One" before it reaches "sky".
    EXPECT_EQ(drawer.GetSource(), "gfx/knob");
    EXPECT_EQ(root->GetSource(), "gfx/knob");
    // Cup 1 has no Source and no children, so its source is empty.
    EXPECT_EQ(level.GetChildren()[0]->GetSource(), "");
}

TEST(LocLayerTest, FindMaskLayer)
{
    const auto root = ReadLayer(LayerXml("Background", "door")
                                    .Add(LayerXml("Image", "door picture"))
                                    .Add(LayerXml("Mask", "first mask"))
                                    .Add(LayerXml("Mask", "second mask")));
    // FindMaskLayer gives the first Mask child in child order, a Mask layer gives itself, and an
    // Image with no Mask below it gives null.
    EXPECT_EQ(root->FindMaskLayer(), root->GetChildren()[1].Get());
    EXPECT_EQ(root->GetChildren()[2]->FindMaskLayer(), root->GetChildren()[2].Get());
    EXPECT_EQ(root->GetChildren()[0]->FindMaskLayer(), nullptr);
}

TEST(LocLayerTest, RectangleCoversTheChildrenThatHaveOne)
{
    struct Case {
        const char * name;
        std::string own;
        std::vector<std::string> children;
        RectT<float> rect;
    };
    const std::string none;
    // In the second case, the empty own position leaves a zero rect, the empty first child is
    // skipped, the second child (50, 50, 60, 60) becomes the rect, and the third (0, 55, 55, 100)
    // widens it to (0, 50, 60, 100). A zero-width line (0, 0, 0, 20) still counts and widens (5,
    // 5, 10, 10) to (0, 0, 10, 20), while the points (0, 0) and (3, 3) are skipped.
    const std::vector<Case> cases = {
        {"own only", PositionText(0, 10, 0, 10), {}, RectT<float>(0, 0, 10, 10)},
        {"zero own takes the first child, then grows",
         none,
         {none, PositionText(50, 60, 50, 60), PositionText(0, 55, 55, 100)},
         RectT<float>(0, 50, 60, 100)},
        {"zero-sized children are skipped", PositionText(5, 10, 5, 10), {PositionText(0, 0, 0, 0), PositionText(3, 3, 3, 3)},
         RectT<float>(5, 5, 10, 10)},
        {"a line counts", PositionText(5, 10, 5, 10), {PositionText(0, 0, 0, 20)}, RectT<float>(0, 0, 10, 20)},
        {"all zero", none, {none, none}, RectT<float>()},
    };
    for (const Case & c : cases) {
        XmlElementText group = LayerXml("Background", "b").Key("Position", c.own);
        for (const std::string & child : c.children) {
            group.Add(LayerXml("Image", "i").Key("Position", child));
        }
        EXPECT_EQ(ReadLayer(group)->GetRect(), c.rect) << c.name;
    }
    // Grandchildren count through their parent's answer.
    const auto nested = ReadLayer(LayerXml("Background", "b").Add(
        LayerXml("Image", "i").Add(LayerXml("Image", "j").Key("Position", PositionText(1, 2, 3, 4)))));
    // The middle Image has no position, so the rect is that of its child: PositionText(1, 2, 3, 4)
    // gives RectT(1, 3, 2, 4).
    EXPECT_EQ(nested->GetRect(), RectT<float>(1, 3, 2, 4));
}

TEST(LocLayerTest, MoveShiftsEveryLayerBelowTheStart)
{
    const auto layer = ReadLayer(LayerXml("Folder", "r")
                                     .Key("Position", PositionText(0, 100, 0, 100))
                                     .Add(LayerXml("Background", "a")
                                              .Key("Position", PositionText(10, 20, 30, 40))
                                              .Add(LayerXml("Image", "b").Key("Position", PositionText(1, 2, 3, 4)))));
    // Move leaves the layer it is called on where it is and shifts each descendant: (10, 30, 20,
    // 40) becomes (15, 29, 25, 39), and the grandchild (1, 3, 2, 4) becomes (6, 2, 7, 3).
    layer->Move(5, -1);
    EXPECT_EQ(layer->GetOwnRect(), RectT<float>(0, 0, 100, 100));
    EXPECT_EQ(layer->GetChildren()[0]->GetOwnRect(), RectT<float>(15, 29, 25, 39));
    EXPECT_EQ(layer->GetChildren()[0]->GetChildren()[0]->GetOwnRect(), RectT<float>(6, 2, 7, 3));
}

// Registers with one layer's events when constructed and unregisters when destroyed. Each callback
// appends the layer's name and the event to a shared vector, so the entries from several sinks
// show the order of visits.
class RecordingLayerSink : public LocLayerEventSink {
public:
    RecordingLayerSink(LocLayer & layer, std::vector<std::string> & events) : m_Layer(layer), m_Events(events)
    {
        m_Layer.GetLayerEvents().AddSink(*this);
    }
    ~RecordingLayerSink() override { m_Layer.GetLayerEvents().RemoveSink(*this); }

    // std::to_string prints a float with six decimals, so 0.5 is recorded as "pre 0.500000".
    void OnLayerPreCalc(LocLayer & layer, float time) override { Record(layer, "pre " + std::to_string(time)); }
    void OnLayerCalc(LocLayer & layer, float) override { Record(layer, "calc"); }
    void OnLayerRender(LocLayer & layer, int type) override { Record(layer, "render " + std::to_string(type)); }

private:
    void Record(LocLayer & layer, const std::string & what) { m_Events.push_back(layer.GetName(false) + " " + what); }

    // Both members are references, so the layer and the vector must outlive the sink, whose
    // destructor still uses the layer.
    LocLayer & m_Layer;
    std::vector<std::string> & m_Events;
};

TEST(LocLayerTest, CalcAndRenderWalkTheTreeInOrder)
{
    const auto root = ReadLayer(
        LayerXml("Folder", "r").Add(LayerXml("Background", "a").Add(LayerXml("Image", "a1"))).Add(LayerXml("Mask", "b")));
    std::vector<std::string> events;
    LocLayer & a = *root->GetChildren()[0];
    // The sinks are declared after root, so they are destroyed before it, and each RemoveSink
    // reaches a live layer.
    RecordingLayerSink sinks[] = {{*root, events}, {a, events}, {*a.GetChildren()[0], events}, {*root->GetChildren()[1], events}};

    // Calc goes depth-first in child order, and each layer gets its pre-calc and calc before any
    // of its children do.
    root->Calc(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"r pre 0.500000", "r calc", "a pre 0.500000", "a calc",
                                                "a1 pre 0.500000", "a1 calc", "b pre 0.500000", "b calc"}));
    events.clear();
    // LocRenderLayer gives each layer three render calls, with types 1, 2 and 3 (LocLayerBack,
    // LocLayer and LocLayerTop in the name table), all before its child gets any.
    a.Render(LocRenderLayer);
    EXPECT_EQ(events, (std::vector<std::string>{"a render 1", "a render 2", "a render 3", "a1 render 1", "a1 render 2",
                                                "a1 render 3"}));
    events.clear();
    // Type 5, LocationTop in the name table, is passed once to each layer, depth-first.
    root->Render(LocRenderLocationTop);
    EXPECT_EQ(events, (std::vector<std::string>{"r render 5", "a render 5", "a1 render 5", "b render 5"}));
}

TEST(LocLayerTest, ClearPackedRectsStopsAtClonableLayers)
{
    // The extension tree marks the child named "clone" as Clonable and is passed to the
    // constructor as its second argument.
    const auto extension = zyn::test::ParseXml(
        zyn::test::NamedGroupXml("r").Add(zyn::test::NamedGroupXml("clone").Key("Clonable", "true")).Text());
    // These groups carry no names; they pair with the layers group by group: r with the root, p
    // and p1 with "plain" and its part, and c and c1 with "clone" and its part.
    const auto quads = zyn::test::ParseXml(
        XmlElementText("Group")
            .Key("PackedRects", "r")
            .Add(XmlElementText("Group").Key("PackedRects", "p").Add(XmlElementText("Group").Key("PackedRects", "p1")))
            .Add(XmlElementText("Group").Key("PackedRects", "c").Add(XmlElementText("Group").Key("PackedRects", "c1")))
            .Text());
    RefCounterPtr<LocLayer> layer = new LocLayer(
        *zyn::test::ParseXml(LayerXml("Folder", "r")
                                 .Add(LayerXml("Background", "plain").Add(LayerXml("Image", "part")))
                                 .Add(LayerXml("Background", "clone").Add(LayerXml("Image", "part")))
                                 .Text()),
        extension.Get());
    layer->ReadPacked(quads.Get());
    // The clear empties the root, "plain" and its part, but it stops at the Clonable layer, which
    // keeps "c", and that layer's child keeps "c1".
    layer->ClearPackedRects();
    EXPECT_EQ(layer->GetPackedRects(), "");
    EXPECT_EQ(layer->GetChildren()[0]->GetPackedRects(), "");
    EXPECT_EQ(layer->GetChildren()[0]->GetChildren()[0]->GetPackedRects(), "");
    EXPECT_EQ(layer->GetChildren()[1]->GetPackedRects(), "c");
    EXPECT_EQ(layer->GetChildren()[1]->GetChildren()[0]->GetPackedRects(), "c1");
}

TEST(LocLayerTest, SyntheticLayer)
{
    // The name-only constructor makes a Background layer with that name as its full name, an empty
    // rect and no children.
    const RefCounterPtr<LocLayer> stripe = new LocLayer("@@background_left");
    EXPECT_EQ(stripe->GetType(), LocLayerBackground);
    EXPECT_EQ(stripe->GetName(true), "@@background_left");
    EXPECT_EQ(stripe->GetOwnRect(), RectT<float>());
    EXPECT_TRUE(stripe->GetChildren().empty());
}

TEST(LocLayerIdTest, ParseAndFormat)
{
    struct Case {
        const char * text;
        int kind;
        const char * name;
        int number;
        const char * formatted;
    };
    // A leading ~ selects ByNumber. A following int gives that number, while a non-number, a bare
    // ~ or an int overflow gives 0, formatted as "~0"; empty text also reads as ByNumber 0. Any
    // other text is a name kept as it stands, so " ~3", with its leading blank, is a name.
    for (const Case & c : {
             Case{"~17", LocLayerId::ByNumber, "", 17, "~17"},
             Case{"~x", LocLayerId::ByNumber, "", 0, "~0"},
             Case{"~", LocLayerId::ByNumber, "", 0, "~0"},
             Case{"", LocLayerId::ByNumber, "", 0, "~0"},
             Case{"~-4", LocLayerId::ByNumber, "", -4, "~-4"},
             Case{"~99999999999", LocLayerId::ByNumber, "", 0, "~0"},
             Case{"cup", LocLayerId::ByName, "cup", 0, "cup"},
             Case{" ~3", LocLayerId::ByName, " ~3", 0, " ~3"},
         }) {
        const LocLayerId id = ParseLocLayerId(c.text);
        EXPECT_EQ(id.kind, c.kind) << c.text;
        EXPECT_EQ(id.name, c.name) << c.text;
        EXPECT_EQ(id.number, c.number) << c.text;
        EXPECT_EQ(FormatLocLayerId(id), c.formatted) << c.text;
    }
    // MakeLocLayerId writes a number directly in the ~ form.
    EXPECT_EQ(MakeLocLayerId(10001), "~10001");
    LocLayerId unknown;
    // A kind of 2 formats to empty text even with a name set.
    unknown.kind = 2;
    unknown.name = "cup";
    EXPECT_EQ(FormatLocLayerId(unknown), "");
}

} // namespace
} // namespace TarnelCore
