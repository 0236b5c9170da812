// The sound page, docs/sound-and-video.md, against the sound catalogue: its example reads as
// it says, and its tables name keys the code reads.
#include "engine/resources/Locale.h"
#include "engine/sound/CadiSound.h"
#include "engine/sound/CadiSoundFactory.h"
#include "engine/sound/Sound.h"

#include "support/DocsPage.h"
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
    const std::string wind = "sfx/env/wind_" + Locale::Instance().GetLanguageId() + ".ogg";
    audio->lengths = {{"sfx/ui/click.ogg", 1.0f}, {"sfx/music/theme_a.ogg", 20.0f}, {"sfx/music/theme_b.ogg", 20.0f},
                      {wind, 30.0f}};
    const RefCounterPtr<XmlNode> root = test::ParseXml(blocks[0], "sfx.xml");
    CadiSoundFactory catalogue(*audio, *root);

    // Only the prepared event's file is loaded ahead.
    catalogue.PrepareSounds();
    EXPECT_THAT(audio->preloaded, ElementsAre("sfx/ui/click.ogg"));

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
    ASSERT_EQ(audio->PlayersOf("sfx/ui/click.ogg").size(), 1u);
    EXPECT_FLOAT_EQ(audio->PlayersOf("sfx/ui/click.ogg").front()->volume, 0.8f);
    // The shuffled music starts with one of its two files.
    EXPECT_THAT(audio->CreatedFiles(), Contains(AnyOf("sfx/music/theme_a.ogg", "sfx/music/theme_b.ogg")));
}

} // namespace
} // namespace zyn
