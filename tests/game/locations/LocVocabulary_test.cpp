/*
 * Checks that LocVocabulary reads the written text objects when it is constructed and again on
 * Load, keeping the highest number that follows "ID" in a text id and one text per language for
 * each id. It also checks that GetSearchObjectText looks up an object's text id in the language
 * currently set on the Locale singleton. Each test writes its documents through its own
 * LocationDataFolder before it creates the vocabulary, because construction reads them.
 */
#include "game/locations/LocVocabulary.h"

#include "engine/resources/Locale.h"
#include "game/locations/LocLayer.h"
#include "support/LocationData.h"
#include "support/TestLocObjects.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

class LocVocabularyTest : public ::testing::Test {
protected:
    zyn::test::LocationDataFolder m_Data;
};

TEST_F(LocVocabularyTest, MissingDocumentLeavesItEmpty)
{
    const RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    // With no text document written, construction does not fail: the vocabulary is empty, its
    // highest number is 0 and any id gives an empty string.
    EXPECT_EQ(vocabulary->GetHighestIdNumber(), 0);
    EXPECT_EQ(vocabulary->GetText("ID3", "EN"), "");
}

TEST_F(LocVocabularyTest, TextsAndHighestIdNumber)
{
    m_Data.WriteTextObjects("<ID7><EN>Cup</EN><DE>Tasse</DE><EN>Mug</EN></ID7>"
                            "<ID12><EN>Key</EN><EN>Keys</EN></ID12>"
                            "<lamp><EN>Lamp</EN></lamp>"
                            "<IDx><EN>Rope</EN></IDx>"
                            "<ID99999999999><EN>Overflow</EN></ID99999999999>"
                            "<ID7><DE>Becher</DE></ID7>");
    const RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;
    // 12 is the largest number after "ID": "lamp" and "IDx" carry none, and ID99999999999 does not
    // count, although its text is still kept.
    EXPECT_EQ(vocabulary->GetHighestIdNumber(), 12);
    // A text id or language given again is named by the document's schema; the later one
    // counts, a text id's whole entry replacing the earlier one.
    EXPECT_EQ(vocabulary->GetText("ID7", "DE"), "Becher");
    // The second ID7 entry replaced the first one whole, so the English text of the first is gone.
    EXPECT_EQ(vocabulary->GetText("ID7", "EN"), "");
    // Within one entry, the later "Keys" wins over "Key".
    EXPECT_EQ(vocabulary->GetText("ID12", "EN"), "Keys");
    EXPECT_EQ(vocabulary->GetText("ID12", "DE"), "");
    EXPECT_EQ(vocabulary->GetText("lamp", "EN"), "Lamp");
    // Ids are matched with letter case, so "Lamp" finds nothing.
    EXPECT_EQ(vocabulary->GetText("Lamp", "EN"), "");
    EXPECT_EQ(vocabulary->GetText("ID99999999999", "EN"), "Overflow");

    m_Data.WriteTextObjects("<ID2><EN>Bell</EN></ID2>");
    // Load rereads the document and drops the old content: the highest number falls from 12 to 2
    // and ID12 is no longer found.
    vocabulary->Load();
    EXPECT_EQ(vocabulary->GetHighestIdNumber(), 2);
    EXPECT_EQ(vocabulary->GetText("ID12", "EN"), "");
}

TEST_F(LocVocabularyTest, SearchObjectTextFollowsTheLanguage)
{
    zyn::test::WriteGardenLocation(m_Data);
    zyn::test::TwoLanguages languages;
    zyn::Locale::Instance().LoadLocale(languages);
    zyn::Locale::Instance().SetLanguageId("EN", false);
    const RefCounterPtr<LocVocabulary> vocabulary = new LocVocabulary;

    const RefCounterPtr<LocLayer> layer = new LocLayer("coin");
    const RefCounterPtr<zyn::test::TestLocObject> coin = new zyn::test::TestLocObject(*layer, LocObjectInventory);
    const RefCounterPtr<zyn::test::TestLocObject> wall = new zyn::test::TestLocObject(*layer, LocObjectBackground);
    coin->SetTextId("ID8");
    EXPECT_EQ(GetSearchObjectText(*coin, *vocabulary), "Coin");
    zyn::Locale::Instance().SetLanguageId("DE", false);
    // The language changed without rebuilding the vocabulary, so the lookup uses the language
    // current at each call.
    EXPECT_EQ(GetSearchObjectText(*coin, *vocabulary), "M\xc3\xbcnze");
    // The wall, whose text id was never set, gives an empty string.
    EXPECT_EQ(GetSearchObjectText(*wall, *vocabulary), "");
    coin->SetTextId("ID9");
    // An id with no text gives an empty string rather than a failure.
    EXPECT_EQ(GetSearchObjectText(*coin, *vocabulary), "");
}

} // namespace
} // namespace TarnelCore
