/*
 * Tests DefaultMusicSentry, a scope guard over the game context's music stack. The fixture writes
 * two looping music events, Main and Level, each from the same encoded Ogg tone, and a framework
 * that names Main as the main music. Each case builds a fresh ScreenSetup, pushes Level, and then
 * lets a sentry live in an inner block. Playing() reads the running music-tagged sounds, so each
 * stack can be checked against what is actually heard. A context whose sound catalogue is gone
 * must take the sentry without throwing.
 */
#include "engine/screens/DefaultMusicSentry.h"
#include "engine/sound/CadiSoundPredicate.h"
#include "engine/sound/GameSound.h"

#include "support/GameDataFolder.h"
#include "support/OggBytes.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zyn {
namespace {

using Stack = std::vector<std::string>;

class DefaultMusicSentryTest : public ::testing::Test {
protected:
    DefaultMusicSentryTest()
    {
        const std::vector<unsigned char> tone = test::EncodeOggTone(1.0f, 440.0f, 8000);
        for (const char * file : {"sfx/main.ogg", "sfx/level.ogg"}) {
            m_Data.Write(file, std::string(tone.begin(), tone.end()));
        }
        // The path is kept so that ContextWithoutSoundIsLeftAlone can delete the catalogue before
        // the setup loads it.
        m_Catalogue = m_Data.Write(
            "xml/sfx.xml", "<sfx><Main><File1>main.ogg</File1><Loop>1</Loop><Type>music</Type></Main>"
                                    "<Level><File1>level.ogg</File1><Loop>1</Loop><Type>music</Type></Level></sfx>");
        m_Data.Write("xml/framework.xml", "<framework><TMusic><MainMusic>Main</MainMusic></TMusic></framework>");
    }

    // The music events that play and are not fading out.
    Stack Playing() const
    {
        std::vector<RefCounterPtr<CadiSound>> cues;
        // Only sounds carrying GameSound's music tag are gathered.
        m_pSetup->context->GetSound().CadiEngine().GetRunningSounds(CadiSoundPredicateWithTag(GameSound::c_MusicTag),
                                                                    false, cues);
        Stack events;
        for (const RefCounterPtr<CadiSound> & cue : cues) {
            events.push_back(cue->GetEvent());
        }
        return events;
    }

    test::GameDataFolder m_Data;
    std::string m_Catalogue;
    // Created anew for each case and reset at the end, so every case starts from an empty music
    // stack.
    std::unique_ptr<test::ScreenSetup> m_pSetup;
};

TEST_F(DefaultMusicSentryTest, UndoesItsChangeWhenDestroyedWhileTheLoopRuns)
{
    const struct {
        bool push;
        bool loopEnded;
        Stack during;
        Stack after;
    } cases[] = {
        {true, false, {"Level", "Main"}, {"Level"}},
        {true, true, {"Level", "Main"}, {"Level", "Main"}},
        {false, false, {}, {"Main"}},
        {false, true, {}, {}},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(std::string(c.push ? "push" : "pop") + (c.loopEnded ? ", loop ended" : ""));
        m_pSetup = std::make_unique<test::ScreenSetup>();
        ASSERT_TRUE(m_pSetup->context->HasSound());
        GameSound & sound = m_pSetup->context->GetSound();
        // Level goes on first so that the sentry's push or pop acts on a non-empty stack.
        sound.PushPlayMusic("Level");
        {
            DefaultMusicSentry sentry(*m_pSetup->context, c.push);
            EXPECT_EQ(sound.GetMusicStack(), c.during);
            // Only the top of the stack sounds, so the expected playing list is its last entry or
            // nothing.
            EXPECT_EQ(Playing(), c.during.empty() ? Stack() : Stack{c.during.back()});
            if (c.loopEnded) {
                // Quitting happens inside the block, before the sentry's destructor runs.
                m_pSetup->context->QuitGameLoop();
            }
        }
        EXPECT_EQ(sound.GetMusicStack(), c.after);
        EXPECT_EQ(Playing(), c.after.empty() ? Stack() : Stack{c.after.back()});
        m_pSetup.reset();
    }
}

TEST_F(DefaultMusicSentryTest, ContextWithoutSoundIsLeftAlone)
{
    // Without the catalogue the setup's context reports no sound.
    std::remove(m_Catalogue.c_str());
    m_pSetup = std::make_unique<test::ScreenSetup>();
    ASSERT_FALSE(m_pSetup->context->HasSound());
    for (bool push : {true, false}) {
        // Each temporary sentry is built and destroyed in the same expression.
        EXPECT_NO_THROW(DefaultMusicSentry(*m_pSetup->context, push));
    }
}

} // namespace
} // namespace zyn
