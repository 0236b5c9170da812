#include "game/script/ScriptFunctionRegistry.h"

#include "game/script/FlowScriptFunctions.h"
#include "game/script/InfoScriptFunctions.h"
#include "game/script/ObjectScriptFunctions.h"
#include "game/script/PlaceScriptFunctions.h"
#include "game/script/SoundScriptFunctions.h"
#include "game/script/StoryScriptFunctions.h"
#include "game/script/ViewScriptFunctions.h"
#include "game/script/WaitScriptFunctions.h"

namespace TarnelCore {
namespace {

// One row of the registry: a name with its live and replay functions, of the kind of Base.
template <class Base>
class ScriptFunctionRow : public Base {
public:
    ScriptFunctionRow(const char * name, ScriptFunction::CFunction live, ScriptFunction::CFunction replay)
        : m_Name(name), m_Live(live), m_Replay(replay)
    {
    }

    const char * GetName() const override { return m_Name; }
    ScriptFunction::CFunction GetFunction() const override { return m_Live; }
    ScriptFunction::CFunction GetReplayFunction() const override { return m_Replay; }

private:
    const char * m_Name;
    ScriptFunction::CFunction m_Live;
    ScriptFunction::CFunction m_Replay;
};

template <class Base = ScriptFunction>
zyn::RefCounterPtr<ScriptFunction> Row(const char * name, ScriptFunction::CFunction live,
                                       ScriptFunction::CFunction replay = &ScriptFunction::NoEffect)
{
    return zyn::RefCounterPtr<ScriptFunction>(new ScriptFunctionRow<Base>(name, live, replay));
}

} // namespace

GameScript::Functions CreateScriptFunctions()
{
    using namespace ScriptFunctions;
    return {
        Row("RunHOTask", &RunHOTask),
        Row("CheatHOTask", &CheatHOTask),
        Row("WaitOp", &WaitOp, &ReplayWaitOp),
        Row("WaitOneOp", &WaitOneOp, &ReplayWait),
        Row("CancelWaitedOp", &CancelWaitedOp),
        Row("WaitState", &WaitState, &ReplayWait),
        Row("WaitTime", &WaitTime, &ReplayWait),
        Row("AddCallbackSnippet", &AddCallbackSnippet),
        Row("RemoveCallbackSnippet", &RemoveCallbackSnippet),
        Row("EnableLevel", &EnableLevel),
        Row("SetStateFlag", &SetStateFlag),
        Row("GetStateFlag", &GetStateFlag),
        Row("SetStateValue", &SetStateValue),
        Row("GetStateValue", &GetStateValue),
        Row("Trophy", &Trophy),
        Row("GameOver", &GameOver),
        Row("CallSnippetFunction", &CallSnippetFunction),
        Row("GetLocationName", &GetLocationName),
        Row("Zoom", &Zoom),
        Row("EnsureVisible", &EnsureVisible),
        Row("FadeOut", &FadeOut),
        Row("FadeOutLoad", &FadeOutLoad),
        Row("FadeIn", &FadeIn),
        Row<ScriptFunctionObject>("IsExisting", &IsExisting),
        Row<ScriptFunctionObject>("IsCollected", &IsCollected),
        Row<ScriptFunctionObject>("RemoveObject", &RemoveObject),
        Row<ScriptFunctionObject>("DisplayObject", &DisplayObject),
        Row<ScriptFunctionObject>("EnableDrag", &EnableDrag),
        Row<ScriptFunctionObject>("MoveObject", &MoveObject),
        Row<ScriptFunctionObject>("MoveObjectByObject", &MoveObjectByObject),
        Row<ScriptFunctionObject>("ZoomObject", &ZoomObject),
        Row<ScriptFunctionObject>("FadeObject", &FadeObject),
        Row<ScriptFunctionObject>("RotateObject", &RotateObject),
        Row<ScriptFunctionObject>("SwayObject", &SwayObject),
        Row<ScriptFunctionObject>("SetObjectLinearInterpolation", &SetObjectLinearInterpolation,
                                  &SetObjectLinearInterpolation),
        Row<ScriptFunctionObject>("SetObjectRenderZOrder", &SetObjectRenderZOrder),
        Row<ScriptFunctionObject>("CollectObject", &CollectObject),
        Row<ScriptFunctionObject>("ShowObjectAdvice", &ShowObjectAdvice),
        Row<ScriptFunctionPassage>("OpenPassage", &OpenPassage),
        Row<ScriptFunctionPassage>("ClosePassage", &ClosePassage),
        Row<ScriptFunctionObject>("GotoPassage", &GotoPassage),
        Row<ScriptFunctionObject>("SetLocationExitBlock", &SetLocationExitBlock),
        Row<ScriptFunctionObject>("RemoveLocationExitBlock", &RemoveLocationExitBlock),
        Row<ScriptFunctionAnimation>("StartAnimation", &StartAnimation),
        Row<ScriptFunctionAnimation>("PauseAnimation", &PauseAnimation),
        Row<ScriptFunctionAnimation>("ContinueAnimation", &ContinueAnimation),
        Row<ScriptFunctionAnimation>("SetAnimationParameters", &SetAnimationParameters),
        Row<ScriptFunctionAnimation>("SetAnimationFrame", &SetAnimationFrame),
        Row<ScriptFunctionParticleEffect>("StartParticleEffect", &StartParticleEffect),
        Row<ScriptFunctionParticleEffect>("StopParticleEffect", &StopParticleEffect),
        Row("CreateDisclosure", &CreateDisclosure),
        Row("OpenDisclosure", &OpenDisclosure),
        Row("CloseDisclosure", &CloseDisclosure),
        Row("BlockPlayerInput", &BlockPlayerInput),
        Row("Remark", &Remark),
        Row("CloseRemark", &CloseRemark),
        Row<ScriptFunctionObject>("AddActionRemark", &AddActionRemark),
        Row<ScriptFunctionObject>("RemoveActionRemark", &RemoveActionRemark),
        Row("Tutorial", &Tutorial),
        Row("CloseTutorial", &CloseTutorial),
        Row("GetGameTime", &GetGameTime, &GetGameTime),
        Row("CadiEvent", &CadiEvent, &ReplayCadiEvent),
        Row("CadiMusic", &CadiMusic),
        Row("GetSoundVolume", &GetSoundVolume, &GetSoundVolume),
        Row("SetSoundVolume", &SetSoundVolume),
        Row("GetPlatformName", &GetPlatformName),
        Row("GetExpertMode", &GetExpertMode),
        Row("LogEvent", &LogEvent),
        Row("Overclock", &Overclock),
        Row("Trace", &Trace),
    };
}

} // namespace TarnelCore
