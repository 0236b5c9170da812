/*
 * Checks XmlHelpLoader, which reads the HelpItem entries under a HelpFile root and answers
 * FindHelp by exact, case-sensitive id, filling topic and message with wildcards replaced. The
 * fixture writes a framework table with the game title and default player name and selects English
 * before any loader is built, so {GameName} and {PlayerName} have values. A loader built without a
 * path reads the help file beside the program.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/XmlHelpLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"

#include "support/GameDataFolder.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::TextDocument;
using test::ThrownMessage;

// Topic and message start as "(untouched)", so a test can see that a failed FindHelp leaves them
// as they were.
struct Help {
    bool found = false;
    std::string topic = "(untouched)";
    std::string message = "(untouched)";
};

Help Find(const XmlHelpLoader & loader, const std::string & id)
{
    Help help;
    help.found = loader.FindHelp(id, help.topic, help.message);
    return help;
}

class XmlHelpLoaderTest : public testing::Test {
protected:
    XmlHelpLoaderTest()
    {
        m_Data.Write("xml/text_framework.xml", TextDocument("<GameTitle><EN>Quest</EN></GameTitle>"
                                                            "<DefaultPlayerName><EN>Guest</EN></DefaultPlayerName>"));
        ResourceLoader::Instance().SetLanguageId("EN");
    }

    std::string WriteHelp(const std::string & text)
    {
        const std::string path = m_Folder / "Game.Help.xml";
        test::WriteFileBytes(path, text);
        return path;
    }

    test::GameDataFolder m_Data;
    test::TempFolder m_Folder;
};

TEST_F(XmlHelpLoaderTest, ItemsAreFoundByTheirExactIdWithWildcardsReplaced)
{
    // The first item with a given id wins, so the second "start" is ignored; {br} becomes a
    // newline, an item without Topic gets "Help", and an unknown wildcard stays as written.
    const XmlHelpLoader loader(WriteHelp(
        "<HelpFile><HelpItem><Id>start</Id><Topic>Begin</Topic><Message>Line one{br}Line two</Message></HelpItem>"
        "<HelpItem><Id>start</Id><Topic>Second</Topic><Message>ignored</Message></HelpItem>"
        "<HelpItem><Id>plain</Id><Message>{GameName} for {PlayerName}, {Unknown}</Message></HelpItem>"
        "<HelpItem><Topic>No id</Topic></HelpItem><Other><Id>other</Id></Other></HelpFile>"));
    const Help start = Find(loader, "start");
    EXPECT_TRUE(start.found);
    EXPECT_EQ(start.topic, "Begin");
    EXPECT_EQ(start.message, "Line one\nLine two");
    const Help plain = Find(loader, "plain");
    EXPECT_EQ(plain.topic, "Help");
    EXPECT_EQ(plain.message, "Quest for Guest, {Unknown}");
    // "Start" differs only in case, "other" sits outside any HelpItem, and the empty id does not
    // reach the item that has no Id.
    for (const char * id : {"Start", "other", ""}) {
        const Help missing = Find(loader, id);
        EXPECT_FALSE(missing.found) << id;
        EXPECT_EQ(missing.topic, "(untouched)");
    }
}

TEST_F(XmlHelpLoaderTest, OtherRootsGiveAnEmptyTableAndBrokenFilesThrow)
{
    // Another root element gives no items rather than an error; an unclosed root throws a parse
    // error, and a missing file throws an error naming its path.
    EXPECT_FALSE(Find(XmlHelpLoader(WriteHelp("<Help><HelpItem><Id>start</Id></HelpItem></Help>")), "start").found);
    EXPECT_NE(ThrownMessage([&] { XmlHelpLoader(WriteHelp("<HelpFile>")); }).find("Error parsing XML."), std::string::npos);
    EXPECT_NE(ThrownMessage([&] { XmlHelpLoader(m_Folder / "none.xml"); }).find("none.xml"), std::string::npos);
}

TEST_F(XmlHelpLoaderTest, TheProgramsOwnHelpFileLiesBesideIt)
{
    RefCounterPtr<Player> ann;
    // The name begins with "{br}", so the message shows whether inserted text is scanned again.
    PlayerManager::Instance().CreateNewPlayer("{br}Ann", ann);
    PlayerManager::Instance().SetActivePlayer(*ann);
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    const std::string path = finder.GetApplicationDirectory() + "/" + finder.GetApplicationName() + ".Help.xml";
    test::WriteFileBytes(path, "<HelpFile><HelpItem><Id>me</Id><Message>{PlayerName}</Message></HelpItem></HelpFile>");
    const Help help = Find(XmlHelpLoader(), "me");
    // The help file lies in the program's own directory, not in a temporary folder, so it is
    // removed right after it is read.
    FileSystem::Instance().RemoveFile(path);
    // An inserted value is never searched for wildcards again.
    EXPECT_EQ(help.message, "{br}Ann");
}

} // namespace
} // namespace zyn
