#include "game/flow/GameState.h"

#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"

#include "support/GameStateFixture.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

// Writes the XML of a player document to a file: the bytes as they are, or inflated with
// zlib when they carry the compressed form's header ("zynpd", version, 32-bit length).
const char * const c_Inflate = R"(
import sys, zlib
data = open(sys.argv[1], "rb").read()
if data.startswith(b"zynpd"):
    assert data[5] == 1
    xml = zlib.decompress(data[10:])
    assert len(xml) == int.from_bytes(data[6:10], "little")
    data = xml
open(sys.argv[2], "wb").write(data)
)";

class GameStateSavesFilesTest : public ::testing::TestWithParam<bool>, public zyn::test::GameStateFixture {
protected:
    // The "GameTime" of each generation as xmllint reads it from the file, "-" when the file
    // is missing.
    std::string Generations() const
    {
        const zyn::PlayerDataStorage & storage = zyn::ActivePlayerDataStorage();
        std::string texts;
        for (const char * name : {"save1", "save2", "save3"}) {
            const std::string xml = folder / (std::string(name) + ".xml");
            std::string text = "-";
            if (zyn::test::RunPython(c_Inflate, {storage.GetDataFilePath(name), xml}) == 0) {
                text = zyn::test::StandardOutput("xmllint --xpath 'string(/GameState/GameTime)' " +
                                                 zyn::test::QuoteForShell(xml));
                text.erase(text.find_last_not_of('\n') + 1);
            }
            texts += (texts.empty() ? "" : " ") + text;
        }
        return texts;
    }
    void SaveAt(float seconds)
    {
        state->RestartGame(true);
        state->AddGameTime(seconds);
        state->SaveGameState();
    }

    zyn::test::TempFolder folder;
};

TEST_P(GameStateSavesFilesTest, ThreeGenerationsHoldTheLastThreeStates)
{
    zyn::PlayerManager::Instance().SetDataCompression(GetParam());
    Build();
    SaveAt(1.5f);
    SaveAt(2.5f);
    SaveAt(12345.678f);
    EXPECT_EQ(Generations(), "12345.7 2.5 1.5");
    const std::string save1 = zyn::ActivePlayerDataStorage().GetDataFilePath("save1");
    EXPECT_EQ(zyn::test::ReadFileBytes(save1).compare(0, 5, "zynpd") == 0, GetParam());
    SaveAt(4.0f);
    EXPECT_EQ(Generations(), "4 12345.7 2.5");

    // A truncated newest generation loads the one before it.
    ASSERT_EQ(zyn::test::RunCommand("truncate -s 20 " + zyn::test::QuoteForShell(save1)), 0);
    state->LoadGameState();
    EXPECT_DOUBLE_EQ(state->GetGameTime(), 12345.7);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, GameStateSavesFilesTest, ::testing::Bool());

} // namespace
} // namespace TarnelCore
