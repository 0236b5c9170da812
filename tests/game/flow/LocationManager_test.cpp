/*
 * Checks the location catalogue xml/locations.xml through the free functions ListLocationNames,
 * GetStartLocationName and NextLocationName, through LocationTree, which loads a catalogue into
 * nested entries of boxes and their levels, and through LocationManager, which builds one Location
 * per described entry, all sharing its vocabulary. Each test writes its documents into data and,
 * where warnings matter, starts a LogCapture before the readers run. Tests cover depth-first
 * order, a single check of the catalogue however many readers use it, names listed twice, the
 * required Name and Source children, a missing catalogue, progress reports and lookups.
 */
#include "engine/runtime/Exception.h"
#include "game/flow/LocationManager.h"
#include "game/flow/LocationTree.h"

#include "support/CatalogueData.h"
#include "support/LogCapture.h"
#include "support/ProgressRecorder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

// Keeps list order, so comparisons also check it.
std::vector<std::string> Names(const LocationList & locations)
{
    std::vector<std::string> names;
    for (const auto & location : locations) {
        names.push_back(location->GetName());
    }
    return names;
}

class LocationCatalogueTest : public ::testing::Test {
protected:
    zyn::test::LocationDataFolder data;
};

TEST_F(LocationCatalogueTest, TreeListsEntriesDepthFirst)
{
    zyn::test::WriteCatalogueData(data);
    std::vector<std::string> names;
    // Names come depth-first: each box, then its levels.
    ListLocationNames(names);
    EXPECT_EQ(names, zyn::test::CatalogueNames());
    EXPECT_EQ(GetStartLocationName(), "forest");

    LocationTree tree;
    // An empty path loads the same catalogue that the free functions read.
    tree.Load(std::string());
    const LocationTreeEntry::Children & boxes = tree.GetRoot().GetChildren();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->GetName(), "harbour");
    EXPECT_EQ(boxes[1]->GetSource(), "box_harbour");
    // The first box's second child has a child of its own, whose source is pic_pool.
    EXPECT_EQ(boxes[0]->GetChildren()[1]->GetChildren()[0]->GetSource(), "pic_pool");
    EXPECT_EQ(tree.GetStartLocationName(), "forest");
}

// However many readers build a tree of the catalogue, it is read and checked once: each of
// its mistakes (the stray elements of the test catalogue, a StartLocation that names no
// entry) is named once.
TEST_F(LocationCatalogueTest, TheCatalogueIsCheckedOnce)
{
    data.WriteDocument("xml/locations.xml",
                       "<Locations>\n<StartLocation>forrest</StartLocation>\n" +
                           zyn::test::CatalogueLocationsBody().substr(std::string("<StartLocation>forest</StartLocation>").size()) +
                           "</Locations>");
    // Captured from here on, so every reader's warnings are seen.
    zyn::test::LogCapture log;
    std::vector<std::string> names;
    ListLocationNames(names);
    LocationTree tree;
    tree.Load(std::string());
    EXPECT_EQ(GetStartLocationName(), "forrest");
    // Three readers plus GetStartLocationName all use the catalogue; the start name comes back as
    // written although it names nothing.
    const LocationManager manager(zyn::ProgressInfo::NoProgress());
    EXPECT_EQ(names, zyn::test::CatalogueNames());
    std::vector<std::string> warnings;
    // rfind at position 0 is a starts-with test, keeping only catalogue warnings that carry a line
    // number.
    for (const std::string & warning : log.Texts(zyn::e_LogRecord::Warning)) {
        if (warning.rfind("xml/locations.xml, line", 0) == 0) {
            warnings.push_back(warning);
        }
    }
    // Three warnings, not three per reader: the two stray elements of the shared body and the bad
    // start name.
    ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("the element Locations of Locations is not known"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("the element LocationX of Locations is not known"), std::string::npos) << warnings[1];
    EXPECT_EQ(warnings[2], "xml/locations.xml, line 2: StartLocation holds 'forrest', which names no location; did you "
                           "mean forest?");
}

// A location is one box or one level in one place: a name listed again, in its own box or
// another, is named with its line and the first one's, and left out, so that the box keeps
// its levels in order and each opens after the one before it.
TEST_F(LocationCatalogueTest, ANameListedAgainIsNamedAndLeftOut)
{
    // Lines count from 1 at "<Locations>", and each warning gives the line where the repeated
    // Location element opens: the second mill on 7, the second box_mill on 10 and attic inside
    // box_sea on 17.
    data.WriteDocument("xml/locations.xml",
                       "<Locations>\n<StartLocation>mill</StartLocation>\n<Location>\n<Name>box_mill</Name>\n"
                       "<Source>b</Source>\n<Location><Name>mill</Name><Source>t</Source></Location>\n"
                       "<Location><Name>mill</Name><Source>t</Source></Location>\n"
                       "<Location><Name>attic</Name><Source>t</Source></Location>\n</Location>\n"
                       "<Location>\n<Name>box_mill</Name>\n<Source>b</Source>\n</Location>\n"
                       "<Location>\n<Name>box_sea</Name>\n<Source>b</Source>\n"
                       "<Location><Name>attic</Name><Source>t</Source></Location>\n"
                       "<Location><Name>harbour</Name><Source>t</Source></Location>\n</Location>\n</Locations>");
    zyn::test::LogCapture log;
    LocationTree tree;
    tree.Load(std::string());
    std::vector<std::string> names;
    ListLocationNames(names);
    // Each name appears once, at its first place, and box_sea keeps only harbour.
    EXPECT_EQ(names, (std::vector<std::string>{"box_mill", "mill", "attic", "box_sea", "harbour"}));
    ASSERT_EQ(tree.GetRoot().GetChildren().size(), 2u);
    // box_mill keeps mill and attic; the second box_mill entry is dropped and adds nothing.
    EXPECT_EQ(tree.GetRoot().GetChildren()[0]->GetChildren().size(), 2u);
    const std::vector<std::string> expected = {
        "xml/locations.xml, line 7: the Location mill is listed already (xml/locations.xml, line 6); this one is "
        "left out.",
        "xml/locations.xml, line 10: the Location box_mill is listed already (xml/locations.xml, line 3); this one "
        "is left out.",
        "xml/locations.xml, line 17: the Location attic is listed already (xml/locations.xml, line 8); this one is "
        "left out.",
    };
    EXPECT_EQ(log.Texts(zyn::e_LogRecord::Warning), expected) << "each mistake is named once";
}

// A level written by mistake inside another level's entry comes first in the document, but
// the box's own entry, nearer the top of the catalogue, keeps the name: the box keeps its
// levels, and the nested entry is named with the line of the one that counts.
TEST_F(LocationCatalogueTest, ALevelWrittenInsideAnotherLevelLeavesTheBoxItsOwn)
{
    data.WriteDocument("xml/locations.xml",
                       "<Locations>\n<Location>\n<Name>box_mill</Name>\n<Source>b</Source>\n"
                       "<Location>\n<Name>mill</Name>\n<Source>t</Source>\n"
                       "<Location><Name>attic</Name><Source>t</Source></Location>\n</Location>\n"
                       "<Location><Name>attic</Name><Source>t</Source></Location>\n</Location>\n</Locations>");
    zyn::test::LogCapture log;
    LocationTree tree;
    tree.Load(std::string());
    ASSERT_EQ(tree.GetRoot().GetChildren().size(), 1u);
    const LocationTreeEntry & box = *tree.GetRoot().GetChildren()[0];
    ASSERT_EQ(box.GetChildren().size(), 2u);
    EXPECT_EQ(box.GetChildren()[0]->GetName(), "mill");
    // mill keeps no child, because its nested attic was left out.
    EXPECT_TRUE(box.GetChildren()[0]->GetChildren().empty());
    EXPECT_EQ(box.GetChildren()[1]->GetName(), "attic");
    const std::vector<std::string> expected = {
        "xml/locations.xml, line 8: the Location attic is listed again nearer the top of the catalogue "
        "(xml/locations.xml, line 10), which counts; this one is left out."};
    EXPECT_EQ(log.Texts(zyn::e_LogRecord::Warning), expected);
}

TEST_F(LocationCatalogueTest, MissingCatalogueIsEmpty)
{
    // With no catalogue written, names and start name come back empty and the manager builds
    // nothing, without throwing.
    std::vector<std::string> names;
    ListLocationNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(GetStartLocationName(), "");
    const LocationManager manager(zyn::ProgressInfo::NoProgress());
    EXPECT_TRUE(manager.GetLocations().empty());
}

TEST_F(LocationCatalogueTest, EntriesNeedNameAndSource)
{
    const struct {
        std::string entry;
        std::string message;
    } cases[] = {
        {"<Location><Source>s</Source></Location>",
         "XML node error: Catalogue/Location. Missing or invalid child: Name"},
        {"<Location><Name>a</Name><Source/></Location>",
         "XML node error: Catalogue/Location. Missing or invalid child: Source"},
        {"<Location><Name>a</Name><Source>s</Source><Location><Name>b</Name></Location></Location>",
         "XML node error: Catalogue/Location/Location. Missing or invalid child: Source"},
    };
    // A catalogue is kept once loaded: each case has a document of its own.
    int n = 0;
    for (const auto & c : cases) {
        const std::string path = "xml/other" + std::to_string(++n) + ".xml";
        data.WriteDocument(path, "<Catalogue>" + c.entry + "</Catalogue>");
        LocationTree tree;
        // Messages give the element path under the Catalogue root; the third row shows that a
        // nested entry needs its own Source.
        EXPECT_EQ(zyn::test::ThrownMessage([&tree, &path] { tree.Load(path); }), c.message) << c.entry;
    }
    // Cut off after "<Name>", the document cannot be parsed, so the manager's construction throws
    // a message naming the file.
    data.WriteDocument("xml/locations.xml", "<Catalogue><Location><Name>");
    EXPECT_NE(zyn::test::ThrownMessage([] { LocationManager(zyn::ProgressInfo::NoProgress()); })
                  .find("xml/locations.xml"),
              std::string::npos);
}

TEST_F(LocationCatalogueTest, ManagerBuildsEveryDescribedEntry)
{
    zyn::test::WriteCatalogueData(data);
    const zyn::RefCounterPtr<zyn::test::ProgressRecorder> recorder = new zyn::test::ProgressRecorder;
    const LocationManager manager(zyn::ProgressInfo(recorder.Get(), std::string()));
    // The manager's list is the catalogue's names without the last one, in the same order.
    std::vector<std::string> described = zyn::test::CatalogueNames();
    described.pop_back();
    EXPECT_EQ(Names(manager.GetLocations()), described);
    ASSERT_FALSE(recorder->reports.empty());
    // One report per catalogue name plus a closing 1.0; with nine names the first report is 1/9.
    EXPECT_EQ(recorder->reports.size(), zyn::test::CatalogueNames().size() + 1);
    EXPECT_FLOAT_EQ(recorder->reports.front(), 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(recorder->reports.back(), 1.0f);

    for (const auto & location : manager.GetLocations()) {
        // Every location refers to the manager's own vocabulary, compared by address.
        EXPECT_EQ(&location->GetVocabulary(), &manager.GetVocabulary());
    }
    // pool is fourth in the list; lookup is by exact name, so Pool and the unknown market both
    // give null.
    EXPECT_EQ(manager.FindLocation("pool").Get(), manager.GetLocations()[3].Get());
    EXPECT_TRUE(manager.FindLocation("market").IsNull());
    EXPECT_TRUE(manager.FindLocation("Pool").IsNull());
}

TEST_F(LocationCatalogueTest, NextLocationWrapsAround)
{
    zyn::test::WriteCatalogueData(data);
    const LocationManager manager(zyn::ProgressInfo::NoProgress());
    // forest is followed by glade, the last location lighthouse wraps round to forest, and an
    // unknown name or an empty list gives "".
    EXPECT_EQ(NextLocationName(manager.GetLocations(), "forest"), "glade");
    EXPECT_EQ(NextLocationName(manager.GetLocations(), "lighthouse"), "forest");
    EXPECT_EQ(NextLocationName(manager.GetLocations(), "market"), "");
    EXPECT_EQ(NextLocationName(LocationList(), "forest"), "");
}

} // namespace
} // namespace TarnelCore
