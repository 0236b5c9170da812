/*
 * Tests the Sound singleton through the events it sends to sinks. SoundEvents registers itself on
 * construction and records each enabled-state and volume notification, so each test can check
 * which calls really changed state. A volume is the product of its per-type terms, and a volume
 * snapshot restores the terms that changed. StringToSoundType is also tested on its own.
 */
#include "engine/sound/Sound.h"
#include "engine/sound/SoundVolumeSnapshot.h"

#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zyn {
namespace {

// Records the events of the sound state.
class SoundEvents : public SoundEventSink {
public:
    // Registers in the constructor and unregisters in the destructor, so the sink is attached for
    // exactly the recorder's lifetime.
    explicit SoundEvents(Sound & sound) : m_Sound(sound) { m_Sound.AddSink(*this); }
    ~SoundEvents() override { m_Sound.RemoveSink(*this); }

    // Records the state read back from the Sound after the change, not an argument of the call.
    void OnSoundEnabledStateChanged(Sound & sound) override { enabled.push_back(sound.IsSoundEnabled()); }
    void OnSoundVolumeChanged(Sound &, e_SoundType type) override { volumes.push_back(type); }

    std::vector<bool> enabled;
    std::vector<e_SoundType> volumes;

private:
    Sound & m_Sound;
};

class SoundTest : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so m_Events unregisters
    // before m_Location goes away.
    test::ScopedDataLocation m_Location{false};
    Sound & m_Sound = Sound::Instance();
    SoundEvents m_Events{m_Sound};
};

TEST_F(SoundTest, NullDeviceCountsAsHardwareAndEveryTypeStartsAtTheDefault)
{
    ASSERT_TRUE(m_Sound.IsSoundHardwareAvailable());
    EXPECT_TRUE(m_Sound.IsSoundEnabled());
    for (e_SoundType type : {e_SoundType::Effects, e_SoundType::Environment, e_SoundType::Music}) {
        EXPECT_FLOAT_EQ(m_Sound.GetVolume(type), Sound::c_DefaultVolume);
        EXPECT_EQ(m_Sound.GetVolumeTerm(type, e_VolumeTerm::Term3), 1.0f);
    }
}

TEST_F(SoundTest, VolumeIsTheProductOfTheTermsAndOnlyRealChangesAreAnnounced)
{
    // The repeated User value on the next line is no change, so it adds no event. The Term2 call
    // adds the second Music event.
    m_Sound.SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::User);
    m_Sound.SetVolume(e_SoundType::Music, 0.5f, e_VolumeTerm::User);
    m_Sound.SetVolume(e_SoundType::Music, 0.25f, e_VolumeTerm::Term2);
    // 0.5 from User times 0.25 from Term2 gives 0.125.
    EXPECT_FLOAT_EQ(m_Sound.GetVolume(e_SoundType::Music), 0.125f);
    EXPECT_FLOAT_EQ(m_Sound.GetVolume(e_SoundType::Effects), Sound::c_DefaultVolume);
    // A change of two terms that leaves the product as it was is still two changes.
    m_Sound.SetVolume(e_SoundType::Environment, 2.0f, e_VolumeTerm::Term1);
    m_Sound.SetVolume(e_SoundType::Environment, 0.5f, e_VolumeTerm::Term2);
    EXPECT_EQ(m_Events.volumes, (std::vector<e_SoundType>{e_SoundType::Music, e_SoundType::Music,
                                                          e_SoundType::Environment, e_SoundType::Environment}));
}

TEST_F(SoundTest, EnablingFiresOnlyOnChange)
{
    // Sound starts enabled, so this call changes nothing and records nothing. Only the false and
    // the final true are recorded.
    m_Sound.EnableSound(true);
    m_Sound.EnableSound(false);
    m_Sound.EnableSound(false);
    m_Sound.EnableSound(true);
    EXPECT_EQ(m_Events.enabled, (std::vector<bool>{false, true}));
}

TEST_F(SoundTest, SnapshotRestoresWhatChangedTermByTerm)
{
    // Restoring a snapshot taken with nothing changed since must announce nothing.
    const RefCounterPtr<SoundVolumeSnapshot> untouched = m_Sound.CreateVolumeSnapshot();
    untouched->Restore();
    EXPECT_TRUE(m_Events.volumes.empty());

    const RefCounterPtr<SoundVolumeSnapshot> snapshot = m_Sound.CreateVolumeSnapshot();
    m_Sound.SetVolume(e_SoundType::Music, 0.1f, e_VolumeTerm::User);
    for (int term = 0; term < c_VolumeTermCount; ++term) {
        // Sets Effects in every term, User included, while Music was changed only in User.
        m_Sound.SetVolume(e_SoundType::Effects, 0.3f, static_cast<e_VolumeTerm>(term));
    }
    // Clears the setup's events so that only the events from Restore remain to compare.
    m_Events.volumes.clear();
    snapshot->Restore();
    EXPECT_FLOAT_EQ(m_Sound.GetVolume(e_SoundType::Music), Sound::c_DefaultVolume);
    EXPECT_FLOAT_EQ(m_Sound.GetVolume(e_SoundType::Effects), Sound::c_DefaultVolume);
    // Effects changed in all four terms and is announced four times, before music.
    EXPECT_EQ(m_Events.volumes, (std::vector<e_SoundType>{e_SoundType::Effects, e_SoundType::Effects,
                                                          e_SoundType::Effects, e_SoundType::Effects,
                                                          e_SoundType::Music}));
}

TEST(StringToSoundTypeTest, ExactLowerCaseNamesOnly)
{
    // Only the exact names "music" and "environment" map to their types. Anything else, even
    // "Music", empty text or a leading space, falls back to Effects.
    const std::vector<std::pair<const char *, e_SoundType>> cases = {
        {"music", e_SoundType::Music},        {"environment", e_SoundType::Environment},
        {"Music", e_SoundType::Effects},      {"", e_SoundType::Effects},
        {" music", e_SoundType::Effects},     {"effects", e_SoundType::Effects},
    };
    for (const auto & [text, type] : cases) {
        // Streaming the text labels which case failed.
        EXPECT_EQ(StringToSoundType(text), type) << text;
    }
}

} // namespace
} // namespace zyn
