// The sound page, docs/sound-and-video.md, against the sound catalogue: its example reads as
// it says, and its tables name keys the code reads.
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/Locale.h"
#include "engine/resources/LocaleWildcard.h"
#include "engine/runtime/XmlNode.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/CadiSoundFactory.h"
#include "engine/sound/AudioBackEnd.h"
#include "engine/sound/Sound.h"

#include "support/DocsPage.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/ScopedDataLocation.h"
#include "support/ScriptedAudio.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using zyn::test::DocsPage;

const char c_Page[] = "sound-and-video.md";

TEST(SoundAndVideoPageTest, TheCatalogueExampleGivesItsEventsTheirKindsAndFiles)
{
    const test::ScopedDataLocation location(false);
    const std::vector<std::string> blocks = DocsPage(c_Page).Blocks("xml");
    ASSERT_EQ(blocks.size(), 1u);
    const RefCounterPtr<test::ScriptedAudioFactory> audio = new test::ScriptedAudioFactory;
    const std::string wind = "env/wind_" + Locale::Instance().GetLanguageId() + ".ogg";
    audio->lengths = {{"ui/click.ogg", 1.0f}, {"music/theme_a.ogg", 20.0f}, {"music/theme_b.ogg", 20.0f},
                      {wind, 30.0f}};
    const RefCounterPtr<XmlNode> root = test::ParseXml(blocks[0], "sfx.xml");
    CadiSoundFactory catalogue(*audio, *root);

    // Only the prepared event's file is loaded ahead.
    catalogue.PrepareSounds();
    EXPECT_THAT(audio->preloaded, ElementsAre("ui/click.ogg"));

    const RefCounterPtr<CadiSound> click = catalogue.CreateSound("click");
    const RefCounterPtr<CadiSound> theme = catalogue.CreateSound("menu_theme");
    const RefCounterPtr<CadiSound> environment = catalogue.CreateSound("attic_wind");
    ASSERT_TRUE(click && theme && environment);
    EXPECT_EQ(click->GetType(), e_SoundType::Effects);
    EXPECT_EQ(theme->GetType(), e_SoundType::Music);
    EXPECT_EQ(environment->GetType(), e_SoundType::Environment);
    EXPECT_FALSE(catalogue.CreateSound("Interface")) << "a group is no event";

    Sound::Instance().SetVolume(e_SoundType::Effects, 1.0f, e_VolumeTerm::User);
    click->Play(false);
    theme->Play(false);
    environment->Play(false);
    // "{lng}" is the current language.
    EXPECT_EQ(audio->PlayersOf(wind).size(), 1u);
    ASSERT_EQ(audio->PlayersOf("ui/click.ogg").size(), 1u);
    EXPECT_FLOAT_EQ(audio->PlayersOf("ui/click.ogg").front()->volume, 0.8f);
    // The shuffled music starts with one of its two files.
    EXPECT_THAT(audio->CreatedFiles(), Contains(AnyOf("music/theme_a.ogg", "music/theme_b.ogg")));
}

// The example's files are named as the page says, inside the package "sfx": each is read from
// a data folder's "sfx" folder.
TEST(SoundAndVideoPageTest, TheCatalogueExampleNamesItsFilesInsideTheSfxPackage)
{
    test::GameDataFolder data;
    const RefCounterPtr<XmlNode> root = test::ParseXml(DocsPage(c_Page).Blocks("xml").at(0), "sfx.xml");
    std::vector<std::string> files;
    for (const char * group : {"Interface/click", "Music/menu_theme", "attic_wind"}) {
        for (int n = 1;; ++n) {
            const std::string file = root->GetString(XmlPath(std::string(group) + "/File" + std::to_string(n)), "");
            if (file.empty()) {
                break;
            }
            files.push_back(LocaleWildcard::Replace(file, "EN"));
        }
    }
    ASSERT_EQ(files.size(), 4u);
    for (const char * path : {"sfx/ui/click.ogg", "sfx/music/theme_a.ogg", "sfx/music/theme_b.ogg", "sfx/env/wind_EN.ogg"}) {
        data.Write(path, "OggS");
    }
    for (const std::string & file : files) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(ReadSoundFile(file, bytes)) << file;
    }
}

// An event's flags are whole numbers: "1" loops, while "true", as the settings write their
// flags, is named in the log and not read.
TEST(SoundAndVideoPageTest, AnEventsFlagsAreOneOrZeroNotTrue)
{
    test::GameDataFolder data;
    data.Write("xml/sfx.xml", "<sfx><wind><File1>env/wind.ogg</File1><Loop>true</Loop></wind>"
                              "<rain><File1>env/rain.ogg</File1><Loop>1</Loop></rain></sfx>");
    test::LogCapture log;
    RefCounterPtr<XmlNode> root;
    CheckedXmlLoader::Load(ResourceLocator("xml/sfx.xml"), root, false, EngineDataSchemas::SoundCatalogue());
    RefCounterPtr<XmlNode> wind;
    RefCounterPtr<XmlNode> rain;
    ASSERT_TRUE(root->GetChild(XmlPath("wind"), wind) && root->GetChild(XmlPath("rain"), rain));
    EXPECT_EQ(ReadEventFlag(*wind, "Loop"), 0);
    EXPECT_EQ(ReadEventFlag(*rain, "Loop"), 1);
    const std::vector<std::string> warnings = log.Texts(e_LogRecord::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("xml/sfx.xml"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Loop holds 'true'"), std::string::npos) << warnings[0];
}

} // namespace
} // namespace zyn
