// Every hook that the level scripts' guide lets wait, waiting in the frames of the event that
// called it, in the fixture game: a word list of "a", "b" and "c" that a player solves by
// clicks while the hook waits a short time, a long time, or until the window is closed. No
// step of a frame is under way below the wait; the game goes on: the found objects are
// counted on the panel, their vanish ends, the script carries on after the search, and a
// close ends the level with every object found before it kept.
#include "engine/runtime/Exception.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateEventSink.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationGameState.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/play/GameScreen.h"
#include "game/search/HOCollector.h"
#include "game/ui/GameUIScreen.h"

#include "support/FixtureGame.h"
#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScriptLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::test::FixtureGame;

const char c_WaitingLevel[] = "WordListLevel";
const char c_SearchIds[] = "a,b,c";
// Where the player clicks on nothing of the location.
const zyn::PointT<int> c_Nowhere(700, 100);
// The message of a script that the close of the window stopped.
const char c_Ending[] = "the script was stopped because the game is ending";

// How the hook's wait ends: by itself after a few frames, after the player has found every
// object meanwhile, or by the close of the window a few frames into it.
enum class e_Wait { Short, Long, Close };

// One hook: its name and arguments in the script, and the lines that make its event
// happen before the search starts (the clicks of the player make the others).
struct WaitingHook {
    const char * name;
    const char * parameters;
    std::string before;
};

struct HookCase {
    WaitingHook hook;
    e_Wait wait;
};

std::ostream & operator<<(std::ostream & out, const HookCase & hookCase)
{
    static const char * const c_Waits[] = {"Short", "Long", "Close"};
    return out << hookCase.hook.name << c_Waits[static_cast<int>(hookCase.wait)];
}

std::string WaitText(e_Wait wait)
{
    switch (wait) {
    case e_Wait::Short: return "WaitTime(0.05)";
    case e_Wait::Long: return "WaitTime(3)";
    case e_Wait::Close: return "WaitTime(1000)";
    }
    return std::string();
}

// The hook logs its calls to the state value "log"; its first call sets the flag "waiting"
// and waits, between "in" and "out". The level then searches and logs "solved".
std::string LevelScript(const HookCase & hookCase)
{
    const WaitingHook & hook = hookCase.hook;
    return std::string("function Log(text) SetStateValue('log', GetStateValue('log') .. text .. ';') end\n"
                       "waited = false\n"
                       "function ") +
           hook.name + "(" + hook.parameters + ")\n"
           "  Log('" + hook.name + "')\n"
           "  if waited then return end\n"
           "  waited = true\n"
           "  Log('in')\n  SetStateFlag('waiting')\n  " + WaitText(hookCase.wait) + "\n  Log('out')\n"
           "end\n" +
           hook.before + "\nRunHOTask()\nWaitOp()\nLog('solved')\n";
}

// The hooks that may wait (those whose event takes no answer from them) and whose events the
// fixture game makes.
std::vector<WaitingHook> Hooks()
{
    return {
        {"OnObjectFound", "object", ""},
        {"OnObjectClickDown", "object, index", ""},
        {"OnLocationClicked", "nothingHit", ""},
        {"OnLocationMissedSearchObject", "", ""},
        {"OnGameTimeChanged", "seconds", ""},
        {"OnStateFlagChanged", "flag", "SetStateFlag('told')"},
    };
}

std::vector<HookCase> Cases()
{
    std::vector<HookCase> cases;
    for (const WaitingHook & hook : Hooks()) {
        for (e_Wait wait : {e_Wait::Short, e_Wait::Long, e_Wait::Close}) {
            cases.push_back({hook, wait});
        }
    }
    return cases;
}

// Whether a loop of the fixture game was inside a screen's calculation of a frame when the
// hook began its wait: the frames of the wait would then run inside that frame's steps.
class WaitStart : public GameStateEventSink {
public:
    explicit WaitStart(const FixtureGame & game) : m_Game(game) {}
    void OnStateFlagChanged(GameState & /*state*/, const std::string & name) override
    {
        if (name == "waiting") {
            inFrameSteps.push_back(m_Game.IsCalculatingFrame());
        }
    }

    std::vector<bool> inFrameSteps;

private:
    const FixtureGame & m_Game;
};

class WaitingHookTest : public ::testing::TestWithParam<HookCase> {
protected:
    void SetUp() override
    {
        FixtureGame::Options options;
        // A burst where the object stood and a trail to its panel entry, so that the vanish
        // lasts frames after the object has faded out.
        options.locationEffects = "<TParticleEmitter>"
                                  "<SearchObjectVanishBang><Source>fx/bang.pyro</Source></SearchObjectVanishBang>"
                                  "<SearchObjectFoundTrail><Source>fx/trail.pyro</Source></SearchObjectFoundTrail>"
                                  "</TParticleEmitter>";
        options.moreData = [](zyn::test::LocationDataFolder & data) {
            data.Write("fx/bang.pyro", zyn::test::PyroFile(zyn::test::EffectEmitter(
                                           "bang", {"burst 10", "rate 0", "duration 0.1", "life 0.5 0.5", "speed 0 0"})));
            data.Write("fx/trail.pyro",
                       zyn::test::PyroFile(zyn::test::EffectEmitter("trail", {"rate 30", "duration 0", "life 0.2 0.2"})));
        };
        // A word list of the three objects, each clickable while the search goes on.
        using zyn::test::XmlElementText;
        options.levels = XmlElementText("Location1")
                             .Key("LocationName", "room1")
                             .Add(XmlElementText("Level")
                                      .Key("LevelName", c_WaitingLevel)
                                      .Key("LuaScript", LevelScript(GetParam()))
                                      .Add(XmlElementText("HOTask")
                                               .Key("TaskType", "wordlist")
                                               .Add(XmlElementText("SearchPool")
                                                        .Key("TotalCount", "3")
                                                        .Add(XmlElementText("SearchBlock").Key("SearchIds", c_SearchIds)))))
                             .Text();
        options.levelTexts = XmlElementText("Location1").Add(XmlElementText("Level").Add(XmlElementText("HOTask"))).Text();
        game = std::make_unique<FixtureGame>(options);
        zyn::test::PlayScriptLevel(*game, "room1", c_WaitingLevel);
        game->runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    }

    Location & Room() const { return game->State().GetCurrentLocation(); }
    LocObject & Object(const std::string & name) const { return game->ScriptObject(name); }
    std::string Log() const { return game->State().GetStateValue("log"); }
    bool Has(const std::string & entry) const { return Log().find(entry + ";") != std::string::npos; }
    int ActiveEffects() const
    {
        int count = 0;
        for (const zyn::RefCounterPtr<LocEffect> & effect : game->runner->GetLocationScreen()->GetEffects().GetSlots()) {
            count += effect && !effect->IsOver() ? 1 : 0;
        }
        return count;
    }

    // The objects that have vanished and that the search panel has not counted.
    int Uncounted() const
    {
        const HOCollector * collector = game->gameScreen->GetGameUI().GetHOCollector();
        int uncounted = 0;
        for (const char * name : {"a", "b", "c"}) {
            uncounted += Object(name).GetGameState().IsExisting() ? 0 : 1;
        }
        for (int index = 0; collector && index < collector->GetItemCount(); ++index) {
            uncounted -= collector->IsItemDone(index) ? 1 : 0;
        }
        return uncounted;
    }

    // A click that the location screen hands to the location: on the object, or on nothing.
    void Click(LocObject * object, const zyn::PointT<int> & point) const
    {
        LocObjectList hits;
        if (object) {
            hits.emplace_back(object);
        }
        Room().ClickDown(hits);
        Room().ClickUp(hits, point);
    }

    // Plays the level: a click on nothing first, then every tenth frame a click on the first
    // object still there; five frames into the hook's wait the panel's count is taken, and
    // the window closes when the case asks; the loop ends a second after the script has
    // logged "solved". Answers the error that the level's script ended with.
    std::string Play()
    {
        const e_Wait wait = GetParam().wait;
        int solvedAt = -1;
        int waitingSince = -1;
        game->onFrame = [&](FixtureGame & g) {
            const int frame = g.GetFrameCount();
            if (frame == 5) {
                Click(nullptr, c_Nowhere);
            } else if (frame % 10 == 0) {
                for (int index = 0; index < FixtureGame::c_ObjectCount; ++index) {
                    if (Object(std::string(1, static_cast<char>('a' + index))).GetGameState().IsExisting()) {
                        Click(&Object(std::string(1, static_cast<char>('a' + index))), FixtureGame::ObjectPoint(index));
                        break;
                    }
                }
            }
            if (waitingSince < 0 && Has("in")) {
                waitingSince = frame;
            }
            if (waitingSince >= 0 && frame == waitingSince + 5) {
                uncountedWhileWaiting = Uncounted();
                if (wait == e_Wait::Close) {
                    g.context->QuitGameLoop();
                }
            }
            if (solvedAt < 0 && Has("solved")) {
                solvedAt = frame;
            }
            if (solvedAt >= 0 && frame >= solvedAt + 60) {
                g.gameScreen->EndLoop(LoopChooseLevel, std::string());
            }
        };
        try {
            game->runner->RunLocationLoop();
        } catch (const zyn::Exception & failure) {
            return failure.what();
        }
        return std::string();
    }

    std::unique_ptr<FixtureGame> game;
    int uncountedWhileWaiting = -1;
};

TEST_P(WaitingHookTest, TheEventsWorkEndsAndTheLevelGoesOnWhileTheHookWaits)
{
    const HookCase & hookCase = GetParam();
    WaitStart start(*game);
    game->State().AddSink(start);
    const std::string error = Play();
    game->State().RemoveSink(start);
    ASSERT_TRUE(Has("in")) << "the hook was not called: " << Log();
    // No step of a frame was under way below the wait, whose frames would run it again.
    EXPECT_EQ(start.inFrameSteps, std::vector<bool>{false});
    // Every object that had vanished when the hook waited was on the panel's count then.
    EXPECT_EQ(uncountedWhileWaiting, 0);
    // The vanish of every object found ended (the end of the loop ends one under way), and
    // the object is gone.
    EXPECT_EQ(ActiveEffects(), 0);
    std::vector<std::string> found;
    for (const char * name : {"a", "b", "c"}) {
        const LocObject & object = Object(name);
        if (object.GetGameState().IsFound()) {
            found.push_back(name);
            EXPECT_FALSE(object.GetGameState().IsExisting()) << name;
        }
    }
    if (hookCase.wait == e_Wait::Close) {
        // The wait ended with the game: nothing after it ran, and what was found stays found.
        // A hook that the level's script called itself ends the script with it.
        if (!error.empty()) {
            EXPECT_NE(error.find(c_Ending), std::string::npos) << error;
        }
        EXPECT_FALSE(Has("out")) << Log();
        EXPECT_FALSE(Has("solved")) << Log();
        if (std::string(hookCase.hook.name) == "OnObjectFound") {
            EXPECT_FALSE(found.empty());
        }
        return;
    }
    for (const char * name : {"a", "b", "c"}) {
        EXPECT_FALSE(Object(name).GetImage().IsVisible()) << name;
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(Has("out")) << Log();
    EXPECT_TRUE(Has("solved")) << Log();
    EXPECT_EQ(found, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Room().GetGameState().GetLevelGameState(c_WaitingLevel).solved);
}

INSTANTIATE_TEST_SUITE_P(Hooks, WaitingHookTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HookCase> & info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

} // namespace
} // namespace TarnelCore
