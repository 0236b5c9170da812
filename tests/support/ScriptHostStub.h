#pragma once

#include "engine/screens/ScreenManager.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameWaitedOp.h"
#include "game/script/GameScript.h"
#include "game/script/GameScriptHost.h"
#include "game/services/UIBinding.h"
#include "game/ui/GameUIEventSink.h"

#include "support/GameStateFixture.h"
#include "support/ScreenSetup.h"

#include <string>
#include <vector>

namespace zyn::test {

// A host for level scripts without a game screen, for runs of many scripts: the game state of
// the catalogue fixture on its start location, a fake game context, and frames that only
// advance the renderer's clocks and drop the waited operations that are done. Fades are done
// at once. Once the frames of a run reach its limit, its location loop ends with 14.
class ScriptHostStub : public TarnelCore::GameScriptHost, private TarnelCore::GameScreenLoopController {
public:
    explicit ScriptHostStub(int maxFrames);
    ~ScriptHostStub();
    ScriptHostStub(const ScriptHostStub &) = delete;
    ScriptHostStub & operator=(const ScriptHostStub &) = delete;

    // Runs the text as the level script of the current location, from its stored checkpoint,
    // in a location loop of its own; false with the message when it fails.
    bool RunLevelScript(const std::string & text, std::string * error);
    TarnelCore::LevelGameState & GetLevelState() const;
    TarnelCore::GameScript & GetScript() { return m_Script; }
    int GetFrames() const { return m_Frames; }

    TarnelCore::GameState & GetGameState() const override { return *m_Game.state; }
    ScreenManager & GetScreenManager() const override { return *m_Manager; }
    TarnelCore::LocationScreen * GetLocationScreen() const override { return nullptr; }
    TarnelCore::GameScreenLoopController & GetLoopController() const override;
    RendererClock & GetGameClock() const override;
    void ListWaitedOp(const RefCounterPtr<TarnelCore::GameWaitedOp> & op) override;
    std::size_t GetWaitedOpCount() const override { return m_Ops.size(); }
    bool HasWaitedOp(const std::string & name) const override;
    void CancelWaitedOps(const std::string & name) override;
    void RunGameScreenLoop(double timeLimit) override;
    // Its frames run no screen: every hook is called at once.
    bool IsCalculatingFrame() const override { return false; }
    void StartHOTask(TarnelCore::HOCollector & collector, RefCounterPtr<TarnelCore::HOTaskWaitedOp> & out) override;
    // Every run starts its task anew.
    TarnelCore::HOCollector * FindRunningCollector(const TarnelCore::HOTask &) const override { return nullptr; }
    void GameOver() override;
    TarnelCore::GameWaitedOp & StartFadeOut(std::uint32_t colour, bool showLoadingText, float duration) override;
    TarnelCore::GameWaitedOp & StartFadeIn(float duration) override;
    // No interface: nothing clicks, no remarks, no tutorials, no bindings.
    const EventSourceT<TarnelCore::GameUIEventSink> & GetGameUIEvents() const override { return m_UIEvents; }
    TarnelCore::Remark * GetRemark() const override { return nullptr; }
    const TarnelCore::TutorialPopup * GetTutorialTemplate() const override { return nullptr; }
    bool FindUIBinding(const std::string &, RefCounterPtr<TarnelCore::UIBinding> &) const override { return false; }
    RefCounterPtr<TarnelCore::UIBinding> GetDefaultCollectTarget() const override { return nullptr; }

private:
    class DoneOp : public TarnelCore::GameWaitedOp {
    public:
        const char * GetName() const override { return "fade"; }
        bool IsDone() const override { return true; }
    };

    void EndLoop(int code, const std::string & argument) override;
    int GetLoopResult() const override { return m_LoopResult; }
    std::string GetLoopArgument() const override { return std::string(); }
    // One frame: the clocks advance, done operations go; true when one went.
    bool Frame();

    GameStateFixture m_Game;
    ScreenSetup m_Screen;
    RefCounterPtr<ScreenManager> m_Manager;
    TarnelCore::GameScript m_Script;
    RefCounterPtr<TarnelCore::LevelScript> m_Level;
    RefCounterPtr<DoneOp> m_Fade;
    std::vector<RefCounterPtr<TarnelCore::GameWaitedOp>> m_Ops;
    EventSourceT<TarnelCore::GameUIEventSink> m_UIEvents;
    int m_MaxFrames;
    int m_Frames = 0;
    int m_LoopResult = 0;
};

} // namespace zyn::test
