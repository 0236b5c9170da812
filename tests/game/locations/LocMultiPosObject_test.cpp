// Multi-position objects as the game's factory makes them from "MultiPosition" layers: how
// layers fold into positions, which position shows, and what their settings, states and
// design views say.
#include "game/locations/LocMultiPosObject.h"

#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocAttributePivot.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocImage.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocMultiPosObjectDesignPart.h"
#include "game/locations/LocSearch.h"
#include "game/locations/LocWarningList.h"

#include "support/LocationData.h"
#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;


// Each Build wraps the level folder in a root layer, passes the tree and the shared warning list
// to LocFolder, and returns the objects of its first sub-folder; a later Build replaces both
// m_Root and m_Folder.
class LocMultiPosObjectTest : public ::testing::Test {
protected:
    // The level folder "hall" with the layers, built by the game's factory.
    const LocObjectList & Build(zyn::test::XmlElementText level)
    {
        m_Root = new LocLayer(*zyn::test::ParseXml(LayerXml("Folder", "root").Add(level).Text()), nullptr);
        m_Folder = new LocFolder(*m_Root, m_Warnings.Get());
        // The returned list belongs to the folder held in m_Folder.
        return m_Folder->GetSubFolders().front()->GetObjects();
    }
    // The three cups of one object in "hall", the second with a pivot of its own.
    LocSearch & BuildCups()
    {
        // The three flagged SearchObject layers "cup 1" to "cup 3" share a base name, so they fold
        // into one object, which is the first in the list.
        const LocObjectList & objects = Build(LayerXml("Folder", "hall")
                                                  .Add(CupXml(1, 0))
                                                  .Add(CupXml(2, 100))
                                                  .Add(CupXml(3, 200)));
        return dynamic_cast<LocSearch &>(*objects.front());
    }
    // Cup n gets ExtractId 0 for n = 1 and 10 + n otherwise (so 12 and 13), and it spans from left
    // to left + 40 horizontally and from 10 to 50 vertically: cup 2, at left 100, covers (100, 10)
    // to (140, 50).
    static zyn::test::XmlElementText CupXml(int tail, int left)
    {
        return LayerXml("SearchObject", "cup " + std::to_string(tail))
            .Key("ExtractId", std::to_string(tail == 1 ? 0 : 10 + tail))
            .Key("MultiPosition", "true")
            .Key("Position", PositionText(left, left + 40, 10, 50));
    }
    // Returns the visibility of each position's member in position order; the cast throws
    // std::bad_cast unless the object is a LocMultiPosObject.
    static std::vector<bool> Shown(const LocObjectMultiPos & multiPos)
    {
        const auto & object = dynamic_cast<const LocMultiPosObject &>(multiPos);
        std::vector<bool> shown;
        for (int position = 0; position < multiPos.GetPositionCount(); ++position) {
            shown.push_back(object.GetMember(position).IsVisible());
        }
        return shown;
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocLayer> m_Root;
    RefCounterPtr<LocFolder> m_Folder;
    RefCounterPtr<LocWarningList> m_Warnings = new LocWarningList;
};

TEST_F(LocMultiPosObjectTest, LayersFoldIntoTheFirstObjectOfTheirTypeAndBaseName)
{
    const LocObjectList & objects =
        Build(LayerXml("Folder", "hall")
                  .Add(LayerXml("SearchObject", "cup 1").Key("MultiPosition", "true"))
                  .Add(LayerXml("SearchObject", " cup 2 ").Key("MultiPosition", "1"))
                  .Add(LayerXml("Inventory", "cup 3").Key("MultiPosition", "true"))
                  .Add(LayerXml("Inventory", "cup 4").Key("MultiPosition", "true"))
                  .Add(LayerXml("SearchObject", "vase 1"))
                  .Add(LayerXml("SearchObject", "vase 2").Key("MultiPosition", "true"))
                  .Add(LayerXml("SearchObjectOptional", "cup 5").Key("MultiPosition", "true")));
    std::vector<std::string> made;
    for (const auto & object : objects) {
        LocObjectMultiPos & multiPos = *object->GetMultiPos();
        std::string positions;
        for (int position = 0; position < multiPos.GetPositionCount(); ++position) {
            positions += " " + multiPos.GetPositionLayer(position).GetName(false);
        }
        made.push_back(object->GetDesign().GetTypeName() + ":" + positions);
        // Whatever the random draw, the selection stays below the position count.
        EXPECT_LT(multiPos.GetSelectedPosition(), multiPos.GetPositionCount());
    }
    // Different Types never merge; a first layer without the flag accepts nothing, so the
    // flagged "vase 2" makes an object of its own.
    EXPECT_EQ(made, (std::vector<std::string>{"search: cup 1 cup 2", "inventory: cup 3 cup 4", "search: vase 1",
                                              "search: vase 2", "search: cup 5"}));
    // vase 1 has no flag, so its object refuses even a flagged layer of the same type and base
    // name.
    EXPECT_FALSE(objects[2]->GetMultiPos()->AddPosition(*m_Root->FindChild("hall/vase 2")));
}

TEST_F(LocMultiPosObjectTest, EachAddedPositionDrawsTheSelectionAgainModuloTheCount)
{
    // The build takes two draws, one for each position added after the first; the selection is the
    // second draw modulo 3, and Reset takes the next one. Reseeding before BuildCups makes the
    // build see the same draws.
    for (unsigned seed : {1u, 7u, 12345u}) {
        zyn::Random::Seed(seed);
        zyn::Random::Next();
        const int second = zyn::Random::Next() % 3;
        const int reset = zyn::Random::Next() % 3;
        zyn::Random::Seed(seed);
        LocSearch & cup = BuildCups();
        EXPECT_EQ(cup.GetSelectedPosition(), second) << seed;
        cup.Reset();
        EXPECT_EQ(cup.GetSelectedPosition(), reset) << seed;
    }
}

TEST_F(LocMultiPosObjectTest, OnlyTheSelectedPositionShowsWhileTheObjectExistsAndIsNotHidden)
{
    LocSearch & cup = BuildCups();
    struct Case {
        bool existing;
        bool hidden;
        int selected;
        bool showAll;
        std::vector<bool> shown;
    };
    // Without ShowAllPositions, only the selected position shows, and only while the object exists
    // and is not hidden; ShowAllPositions shows all three whatever the state.
    const std::vector<Case> cases = {
        {true, false, 0, false, {true, false, false}},  {true, false, 2, false, {false, false, true}},
        {true, true, 1, false, {false, false, false}},  {false, false, 1, false, {false, false, false}},
        {false, true, 0, false, {false, false, false}}, {true, false, 1, true, {true, true, true}},
        {false, false, 1, true, {true, true, true}},    {true, true, 2, true, {true, true, true}},
    };
    for (const Case & c : cases) {
        cup.SelectPosition(c.selected);
        cup.SetExisting(c.existing);
        cup.SetHidden(c.hidden);
        if (c.showAll) {
            cup.ShowAllPositions();
        }
        EXPECT_EQ(Shown(cup), c.shown) << c.existing << c.hidden << c.selected << c.showAll;
        // Showing every position stores nothing: any change of state shows the selection
        // alone again.
        EXPECT_EQ(cup.IsExisting(), c.existing);
        EXPECT_EQ(cup.IsHidden(), c.hidden);
        std::vector<bool> selectedOnly(3, false);
        selectedOnly[c.selected] = c.existing && !c.hidden;
        // Setting hidden again to the same value is enough to bring back the view of the selection
        // alone.
        cup.SetHidden(c.hidden);
        EXPECT_EQ(Shown(cup), selectedOnly);
    }
    // A selection outside the positions, below or above, selects position 0.
    for (int outside : {-1, 3, 1000}) {
        // Selecting 2 first shows that an outside value resets the selection to 0 rather than
        // being ignored.
        cup.SelectPosition(2);
        cup.SelectPosition(outside);
        EXPECT_EQ(cup.GetSelectedPosition(), 0) << outside;
    }
}

TEST_F(LocMultiPosObjectTest, PositionAttributesRoundTripAndTheSelectedPivotStandsForTheObject)
{
    LocSearch & cup = BuildCups();
    // Index 1 gives position 1 a pivot at (5, 6); the stray element is skipped, and index 3 lies
    // past the last position, 2, so it is dropped.
    const std::string settings = "<Object3><MultiPos>"
                                 "<Attributes><PositionIndex>1</PositionIndex><pivot><Pivot>5, 6</Pivot></pivot></Attributes>"
                                 "<Stray/>"
                                 "<Attributes><PositionIndex>3</PositionIndex><pivot><Pivot>1, 1</Pivot></pivot></Attributes>"
                                 "</MultiPos></Object3>";
    cup.GetSettings().Read(*zyn::test::ParseXml(settings));
    EXPECT_TRUE(cup.GetPositionAttributes(0).empty());
    EXPECT_EQ(cup.GetPositionAttributes(1).size(), 1u);
    EXPECT_TRUE(cup.GetPositionAttributes(2).empty());
    cup.SelectPosition(1);
    EXPECT_EQ(cup.GetPosition(), zyn::PointT<float>(5, 6));
    cup.SelectPosition(2);
    // Position 2 has no pivot, so the object stands at the centre of cup 3's rect: (200 + 240) / 2
    // = 220 and (10 + 50) / 2 = 30.
    EXPECT_EQ(cup.GetPosition(), zyn::PointT<float>(220, 30));
    // Script references match the shared base name "cup".
    EXPECT_TRUE(cup.MatchesScriptReference("cup"));

    RefCounterPtr<zyn::XmlNode> written = zyn::test::NewXmlRoot("Object3");
    cup.GetSettings().Write(*written);
    // Only the kept entry is written back; the stray element and the index 3 entry are gone.
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml("<Object3><MultiPos><Attributes>"
                                        "<PositionIndex>1</PositionIndex><pivot><Pivot>5, 6</Pivot></pivot>"
                                        "</Attributes></MultiPos></Object3>"));
    // Reading clears every position, also when "MultiPos" is missing; then nothing is written.
    cup.GetSettings().Read(*zyn::test::ParseXml("<Object3/>"));
    EXPECT_TRUE(cup.GetPositionAttributes(1).empty());
    written = zyn::test::NewXmlRoot("Object3");
    cup.GetSettings().Write(*written);
    EXPECT_EQ(zyn::test::SaveXml(*written), zyn::test::ExpectedXml("<Object3/>"));
}

// An entry whose index is missing, does not read, lies outside its row or names no place of
// the object is not read, and the entries around it are. One line names each with its file
// and line: the reader names what only it can know (a missing index, a place the object lacks),
// and says nothing of what the check of the settings names in the words of the index's row.
TEST_F(LocMultiPosObjectTest, AnEntryOfAnIndexThatNamesNoPlaceIsNamedOnceAndNotRead)
{
    LocSearch & cup = BuildCups();
    struct Case {
        const char * entry;
        // The warning of the reader; null where the check of the settings speaks alone.
        const char * warning;
    };
    for (const Case & c :
         {Case{"<pivot><Pivot>5, 6</Pivot></pivot>",
               "s.xml, line 2: Attributes of MultiPos has no PositionIndex; the entry is not read."},
          Case{"<PositionIndex>3</PositionIndex>",
               "s.xml, line 2: PositionIndex holds '3', which is not one of the object's places, from 0 to 2; the "
               "entry is not read."},
          Case{"<PositionIndex>1000</PositionIndex>",
               "s.xml, line 2: PositionIndex holds '1000', which is not one of the object's places, from 0 to 2; the "
               "entry is not read."},
          Case{"<PositionIndex>first</PositionIndex>", nullptr}, Case{"<PositionIndex>0x1</PositionIndex>", nullptr},
          Case{"<PositionIndex>1.5</PositionIndex>", nullptr}, Case{"<PositionIndex>-1</PositionIndex>", nullptr},
          Case{"<PositionIndex>-2147483648</PositionIndex>", nullptr},
          Case{"<PositionIndex>1001</PositionIndex>", nullptr}}) {
        SCOPED_TRACE(c.entry);
        zyn::DataMistakes::Forget();
        zyn::test::LogCapture log;
        cup.GetSettings().Read(*zyn::test::ParseXml(
            std::string("<Object3><MultiPos>\n<Attributes>") + c.entry + "<pivot><Pivot>9, 9</Pivot></pivot></Attributes>"
                "<Attributes><PositionIndex>2</PositionIndex><pivot><Pivot>7, 8</Pivot></pivot></Attributes>"
                "</MultiPos></Object3>",
            "s.xml"));
        // Whatever the first entry holds, positions 0 and 1 stay empty and position 2 is read.
        EXPECT_TRUE(cup.GetPositionAttributes(0).empty());
        EXPECT_TRUE(cup.GetPositionAttributes(1).empty());
        EXPECT_EQ(cup.GetPositionAttributes(2).size(), 1u);
        const std::vector<std::string> warnings = log.Texts(zyn::e_LogRecord::Warning);
        EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>());
    }
}

TEST_F(LocMultiPosObjectTest, TheSelectionIsSavedUnlessItIsPositionZero)
{
    LocSearch & cup = BuildCups();
    // Reset draws a random selection, so position 0 is selected before the first save.
    cup.Reset();
    cup.SelectPosition(0);
    RefCounterPtr<zyn::XmlNode> state = zyn::test::NewXmlRoot("State");
    cup.Save(*state);
    // Position 0 writes nothing; the active and special flags set next are not written either,
    // only selection 2.
    EXPECT_EQ(zyn::test::SaveXml(*state), zyn::test::ExpectedXml("<State/>"));
    cup.SelectPosition(2);
    cup.SetActive(true);
    cup.SetSpecial(true);
    state = zyn::test::NewXmlRoot("State");
    cup.Save(*state);
    EXPECT_EQ(zyn::test::SaveXml(*state), zyn::test::ExpectedXml("<State><SelectedMultiPosition>2</SelectedMultiPosition></State>"));

    struct Case {
        const char * state;
        int selected;
    };
    // Load takes SelectedMultiPosition when it is 0 to 2 and gives 0 when it is missing, past the
    // last position, negative, not a number or beyond an int; each case starts from 2, so the fall
    // back to 0 is visible.
    const std::vector<Case> cases = {
        {"<State><SelectedMultiPosition>1</SelectedMultiPosition></State>", 1},
        {"<State/>", 0},
        {"<State><SelectedMultiPosition>3</SelectedMultiPosition></State>", 0},
        {"<State><SelectedMultiPosition>-1</SelectedMultiPosition></State>", 0},
        {"<State><SelectedMultiPosition>two</SelectedMultiPosition></State>", 0},
        {"<State><SelectedMultiPosition>99999999999</SelectedMultiPosition></State>", 0},
    };
    for (const Case & c : cases) {
        cup.SelectPosition(2);
        cup.Load(*zyn::test::ParseXml(c.state));
        EXPECT_EQ(cup.GetSelectedPosition(), c.selected) << c.state;
        // The loaded selection is also the position that shows.
        EXPECT_EQ(Shown(cup)[c.selected], true) << c.state;
    }
    // A loaded game never restores the search flags.
    EXPECT_TRUE(cup.IsActive());
    EXPECT_TRUE(cup.IsSpecial());
}

TEST_F(LocMultiPosObjectTest, DesignViewsNameEveryPosition)
{
    LocSearch & cup = BuildCups();
    // With position 1 selected, the design views split between the main layer and the selected
    // one.
    cup.SelectPosition(1);
    const LocObjectDesign & design = cup.GetDesign();
    std::string text;
    // The name comes from the main layer, cup 1 at position 0, while GetLayer and GetRect follow
    // the selected cup 2 at (100, 10) to (140, 50).
    design.GetName(text, true);
    EXPECT_EQ(text, "hall/cup 1");
    EXPECT_EQ(design.GetLayer().GetName(false), "cup 2");
    EXPECT_EQ(&design.GetMainLayer(), m_Root->FindChild("hall/cup 1"));
    EXPECT_EQ(design.GetRect(), zyn::RectT<float>(100, 10, 140, 50));
    design.GetShortName(text);
    // The short name lists the tails of every position; the group key joins the base name and the
    // type word.
    EXPECT_EQ(text, "(1, 2, 3)");
    design.GetGroupKey(text);
    EXPECT_EQ(text, "cupSearchObject");
    // The first ExtractId that is not 0: position 0 has none.
    EXPECT_EQ(design.GetExtractId(), 12);
    LocLayerList layers;
    design.CollectLayers(layers);
    EXPECT_EQ(layers.size(), 3u);

    LocObjectDesignParts parts;
    design.GetDesignParts(parts);
    ASSERT_EQ(parts.size(), 3u);
    const auto & second = dynamic_cast<const LocMultiPosObjectDesignPart &>(*parts[1]);
    // Part numbers start at 0, while the name shows the position counting from 1: part 1 is "cup
    // (2)", with the folder path added for the full name.
    EXPECT_EQ(second.GetPositionNumber(), 1);
    EXPECT_EQ(second.GetTypeName(), "search");
    second.GetName(text, true);
    EXPECT_EQ(text, "hall/cup (2)");
    second.GetName(text, false);
    EXPECT_EQ(text, "cup (2)");
    // The description holds the design's ExtractId 12, the base name and the count of positions.
    EXPECT_EQ(second.GetDescription(), "~12 'cup'   multi(3)");

    // After SetExtractId on the design, cup 3's layer, which had 13, reads 40.
    cup.GetDesign().SetExtractId(40);
    EXPECT_EQ(m_Root->FindChild("hall/cup 3")->GetExtractId(), 40);

    // One position: the short name is the name, and there is no group key.
    const LocObjectList & single = Build(LayerXml("Folder", "hall").Add(LayerXml("Inventory", "coin 1")));
    single.front()->GetDesign().GetShortName(text);
    EXPECT_EQ(text, "coin 1");
    single.front()->GetDesign().GetGroupKey(text);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace TarnelCore
