#pragma once

#include "engine/animation/ScreenAnimationList.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TPanel.h"

#include "support/GameDataFolder.h"
#include "support/OggBytes.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenAnimationData.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn::test {

// The described screen "Anim": panels A and B, a particle object "Puff" (dies after a
// second) and "Stream" (endless) at top level, and a panel "Box" holding a panel "Inner", a
// second "Puff" and a particle object "Deep". Its animations are the test's section of
// "xml/animations.xml", beside a section of another screen.
class ScreenAnimationFixture : public ::testing::Test {
protected:
    // Before the setup, whose context makes its sound from the catalogue.
    static bool WriteData(const GameDataFolder & data)
    {
        const std::vector<unsigned char> tone = EncodeOggTone(1.0f, 440.0f, 8000);
        data.Write("sfx/hum.ogg", std::string(tone.begin(), tone.end()));
        data.Write("xml/sfx.xml", "<sfx><Hum><File1>hum.ogg</File1></Hum></sfx>");
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", R"(<screens><Anim><TObjects>
  <TParticleEmitter>
    <Puff><Source>fx/a.pyro</Source><EmitterName>puff</EmitterName><Enabled>0</Enabled></Puff>
    <Stream><Source>fx/a.pyro</Source><EmitterName>stream</EmitterName></Stream>
  </TParticleEmitter>
  <TPanel>
    <A><Width>10</Width><Height>10</Height></A>
    <B><Width>10</Width><Height>10</Height></B>
    <Box><TObjects>
      <TPanel><Inner/></TPanel>
      <TParticleEmitter>
        <Puff><Source>fx/a.pyro</Source><EmitterName>stream</EmitterName></Puff>
        <Deep><Source>fx/a.pyro</Source><EmitterName>puff</EmitterName></Deep>
      </TParticleEmitter>
    </TObjects></Box>
  </TPanel>
</TObjects></Anim></screens>)");
        data.Write("fx/a.pyro", PyroFile(EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1", "speed 0 0"}) +
                                         EffectEmitter("stream", {"rate 20", "duration 0"})));
        return true;
    }

    // Writes the file with the screen's section holding the animations, after another
    // screen's section.
    void WriteAnimations(const std::string & animations, const std::string & sectionKeys = "")
    {
        data.Write("xml/animations.xml", "<animations>" + c_OtherSection +
                                             "<ScreenAnimation><ScreenName>screens/Anim</ScreenName>" + sectionKeys +
                                             animations + "</ScreenAnimation></animations>");
    }

    RefCounterPtr<TScreen> MakeScreen()
    {
        return new TScreen(*setup.context, ProgressInfo::NoProgress(),
                           TScreenSettings(XmlPath("screens/Anim"), e_TScreenType::Screen, nullptr));
    }

    // Opens the screen with a plain transition: its start, then the show.
    static void Show(Screen & screen)
    {
        RefCounterPtr<ScreenTransition> open = new ScreenTransition(screen, true);
        open->CallScreenTransitionStarted();
        open->CallScreenTransitionOver();
    }

    // Where the timelines put a panel: the position term they write.
    static PointT<float> TimelinePosition(const TObject & object)
    {
        return object.GetGraphic()->Placement().GetPositionTerm(e_ValueTerm::Term1);
    }

    template <class T>
    RefCounterPtr<T> Object(const TScreen & screen, const std::string & name) const
    {
        RefCounterPtr<T> out;
        screen.GetObjects().GetTypedObject(name, out);
        return out;
    }

    const std::string c_OtherSection =
        "<Other><ScreenName>screens/Other</ScreenName>" + AnimationElement("Keep", "X", "") + "</Other>";

    GameDataFolder data;
    bool written = WriteData(data);
    ScreenSetup setup;
};

} // namespace zyn::test
