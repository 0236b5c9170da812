/*
 * Checks that player data written by one process is read back by another. A forked child creates
 * two players, makes Bob active, saves one of Bob's documents plain and compressed, and exits. The
 * parent then drops its singletons, points storage at the same location and reads everything back.
 * Finally it lints the plain files and checks the packed file's layout with Python.
 */
#include "engine/resources/players/PlayerDataReader.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FrameworkSingleton.h"

#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// One run of the game in a child process: two players, Bob active, Bob's documents saved
// once plain and once compressed with the same content.
void RunFirstProcess()
{
    PlayerManager & manager = PlayerManager::Instance();
    RefCounterPtr<Player> ann;
    RefCounterPtr<Player> bob;
    manager.CreateNewPlayer("Ann", ann);
    manager.CreateNewPlayer("Bob", bob);
    manager.SetActivePlayer(*bob);
    // Both passes write the same keys, so the two files should differ only by compression and root
    // name, which the Python check relies on.
    for (const bool compressed : {false, true}) {
        manager.SetDataCompression(compressed);
        PlayerDataWriter writer(bob->DataStorage(), compressed ? "packed" : "plain");
        writer.Xml().SetString("Scores/Best", "1200");
        // An ampersand, angle brackets and a two-byte UTF-8 letter survive the round trip only if
        // the writer escapes XML and keeps raw bytes.
        writer.Xml().SetString("Name", "Bob & <friends> \xC3\xA4");
        writer.Save();
    }
}

TEST(PlayerDataProcessTest, ASecondProcessFindsThePlayersAndTheirDocumentsInBothForms)
{
    test::ScopedDataLocation location(false);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        RunFirstProcess();
        // _exit skips atexit handlers and static destructors, so the child never runs the
        // inherited test framework's shutdown.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exception thrown in the child ends it abnormally, and the raw status is then printed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // With fresh singletons, the manager must load the list from disk, as a new process would.
    FrameworkSingletonFactory::DeleteAllObjects();
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath());
    PlayerManager & manager = PlayerManager::Instance();
    std::vector<RefCounterPtr<Player>> players;
    manager.GetAllPlayers(false, players);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->GetName(), "Ann");
    EXPECT_EQ(players[1]->GetName(), "Bob");
    EXPECT_EQ(&manager.GetActivePlayer(), players[1].Get());
    for (const char * name : {"plain", "packed"}) {
        PlayerDataReader reader(ActivePlayerDataStorage(), name);
        EXPECT_EQ(reader.Xml().GetString("Scores/Best", ""), "1200") << name;
        EXPECT_EQ(reader.Xml().GetString("Name", ""), "Bob & <friends> \xC3\xA4") << name;
    }

    const PlayerDataStorage & storage = ActivePlayerDataStorage();
    EXPECT_EQ(test::RunCommand("xmllint --noout '" + storage.GetDataFilePath("plain") + "'"), 0);
    EXPECT_EQ(test::RunCommand("xmllint --noout '" + manager.GetDataDirectory() + "/PlayerManager.xml'"), 0);
    // The two documents differ only in their root element's name.
    const char * check = "import sys, zlib, struct\n"
                         "packed = open(sys.argv[1], 'rb').read()\n"
                         "plain = open(sys.argv[2], 'rb').read()\n"
                         "expected = plain.replace(b'plain>', b'packed>')\n"
                         "assert packed[:6] == b'zynpd\\x01', packed[:6]\n"
                         "assert struct.unpack('<I', packed[6:10])[0] == len(expected)\n"
                         "assert zlib.decompress(packed[10:]) == expected\n";
    // The packed file must hold the header, the uncompressed length as little-endian 32 bits, then
    // a zlib stream.
    EXPECT_EQ(test::RunPython(check, {storage.GetDataFilePath("packed"), storage.GetDataFilePath("plain")}), 0);
}

} // namespace
} // namespace zyn
