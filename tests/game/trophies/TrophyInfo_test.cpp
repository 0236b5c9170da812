/*
 * Checks how CreateTrophyInfo turns one trophy's settings into a TrophyInfo. It covers which
 * subclass the condition keys select and how the Stars list, the presentation flags, the title and
 * text and each kind's condition value are read. Every case goes through Make, which rewrites
 * project.xml with the single trophy t and clears the resource cache. Make then builds the info
 * from the settings at project/Trophies/t, so cases never see each other's keys.
 */
#include "game/trophies/TrophyInfo.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"

#include "support/GameDataFolder.h"
#include "support/TrophyData.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

namespace TarnelCore {
namespace {

using zyn::test::Trophy;

class TrophyInfoTest : public ::testing::Test {
protected:
    // The trophy "t" with the keys.
    zyn::RefCounterPtr<TrophyInfo> Make(const std::string & keys)
    {
        data.Write("xml/project.xml", zyn::test::TrophiesProject(Trophy("t", keys)));
        zyn::ResourceLoader::Instance().ClearCache();
        return CreateTrophyInfo(*zyn::EasySettings("project/Trophies/t"));
    }

    zyn::test::GameDataFolder data;
};

TEST_F(TrophyInfoTest, TheFirstSelectingKeyPresentDecidesTheKind)
{
    struct Case {
        const char * keys;
        std::type_index kind;
    };
    // Presence of a key decides, not its value: an empty HOCount or a PlayStartHour of x still
    // selects. Where two selecting keys meet, TrophyCount wins over UsedTool and HOTime over
    // HOCount. Stars and WithUI select nothing, leaving the base class.
    const Case cases[] = {
        {"<HOTime>60</HOTime>", typeid(TrophyInfoHOSpeed)},
        {"<HOCount/>", typeid(TrophyInfoHOPerSecond)},
        {"<PlayStartHour>x</PlayStartHour>", typeid(TrophyInfoPlayTime)},
        {"<SolvedBoxName>forest</SolvedBoxName>", typeid(TrophyInfoBoxSolved)},
        {"<PerfectBoxName>forest</PerfectBoxName>", typeid(TrophyInfoBoxStars)},
        {"<PerfectLevelsCount>5</PerfectLevelsCount>", typeid(TrophyInfoLevelStars)},
        {"<TrophyCount>2</TrophyCount>", typeid(TrophyInfoTrophyCount)},
        {"<CoinsBalance>100</CoinsBalance>", typeid(TrophyInfoCoinsBalance)},
        {"<UsedTool>tool_1</UsedTool>", typeid(TrophyInfoUseTool)},
        {"<UsedTool>tool_1</UsedTool><TrophyCount>2</TrophyCount>", typeid(TrophyInfoTrophyCount)},
        {"<HOCount>3</HOCount><HOTime>9</HOTime>", typeid(TrophyInfoHOSpeed)},
        {"<Stars>gold</Stars><WithUI>false</WithUI>", typeid(TrophyInfo)},
        {"", typeid(TrophyInfo)},
    };
    for (const Case & c : cases) {
        const zyn::RefCounterPtr<TrophyInfo> trophy = Make(c.keys);
        // typeid of a reference to a polymorphic object yields its dynamic type, which is what the
        // case compares.
        const TrophyInfo & info = *trophy;
        EXPECT_EQ(std::type_index(typeid(info)), c.kind) << c.keys;
        EXPECT_EQ(trophy->GetName(), "t");
    }
}

TEST_F(TrophyInfoTest, StarsPiecesIgnoreCaseAndBlanks)
{
    struct Case {
        const char * stars;
        bool gold;
        bool green;
    };
    // Pieces are split at commas, trimmed and compared without case, and both sets the two flags.
    // Unknown or near pieces such as golden or greens set nothing, and an empty piece is skipped.
    const Case cases[] = {
        {"<Stars> Gold , GREEN</Stars>", true, true},
        {"<Stars>BOTH</Stars>", true, true},
        {"<Stars>both,xyz</Stars>", true, true},
        {"<Stars>green</Stars>", false, true},
        {"<Stars>GOLD,</Stars>", true, false},
        {"<Stars>golden, greens</Stars>", false, false},
        {"<Stars></Stars>", false, false},
        {"", false, false},
    };
    for (const Case & c : cases) {
        const zyn::RefCounterPtr<TrophyInfo> trophy = Make(c.stars);
        EXPECT_EQ(trophy->NeedsGoldStars(), c.gold) << c.stars;
        EXPECT_EQ(trophy->NeedsGreenStars(), c.green) << c.stars;
    }
}

TEST_F(TrophyInfoTest, PresentationFlagsAndTheirDefaults)
{
    struct Case {
        const char * keys;
        bool withUI;
        bool modal;
    };
    // Without keys the trophy shows with its interface and is not modal. false and 0, and True and
    // 1, are read alike.
    const Case cases[] = {
        {"", true, false},
        {"<WithUI>false</WithUI><IsModal>True</IsModal>", false, true},
        {"<WithUI>0</WithUI><IsModal>1</IsModal>", false, true},
    };
    for (const Case & c : cases) {
        const zyn::RefCounterPtr<TrophyInfo> trophy = Make(c.keys);
        EXPECT_EQ(trophy->IsWithUI(), c.withUI) << c.keys;
        EXPECT_EQ(trophy->IsModal(), c.modal) << c.keys;
    }
}

TEST_F(TrophyInfoTest, TitleAndTextComeFromTheProjectTextsOfTheTrophysPath)
{
    zyn::ResourceLoader::Instance().SetLanguageId("EN");
    data.Write("xml/text_project.xml",
               zyn::test::TextDocument("<Trophies><t><Title><ALL>Early bird</ALL></Title></t></Trophies>"));
    // A Title key in the settings is not used: the title comes from text_project.xml under
    // Trophies/t/Title. The missing Text gives its path between question marks.
    const zyn::RefCounterPtr<TrophyInfo> trophy = Make("<Title>not a key</Title>");
    EXPECT_EQ(trophy->GetTitle(), "Early bird");
    EXPECT_EQ(trophy->GetText(), "?Trophies/t/Text?");
}

TEST_F(TrophyInfoTest, KindsAnswerTheirConditionKeys)
{
    // An HOCount that is not a number reads as -1. A box name keeps its case, and an empty one
    // reads as empty.
    EXPECT_EQ(dynamic_cast<TrophyInfoHOPerSecond &>(*Make("<HOCount>x</HOCount>")).GetHOCount(), -1);
    EXPECT_EQ(dynamic_cast<TrophyInfoHOPerSecond &>(*Make("<HOCount>3</HOCount>")).GetHOCount(), 3);
    EXPECT_EQ(dynamic_cast<TrophyInfoBoxSolved &>(*Make("<SolvedBoxName>Forest</SolvedBoxName>")).GetSolvedBoxName(),
              "Forest");
    EXPECT_EQ(dynamic_cast<TrophyInfoBoxStars &>(*Make("<PerfectBoxName/>")).GetPerfectBoxName(), "");
    EXPECT_EQ(dynamic_cast<TrophyInfoUseTool &>(*Make("<UsedTool>tool_1</UsedTool>")).GetUsedTool(), "tool_1");
}

} // namespace
} // namespace TarnelCore
