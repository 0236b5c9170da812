/*
 * Builds the list of every function that level scripts may call. Each row pairs a global name with
 * what the gate accepts for it, its live function and its replay function. Row wraps a
 * ScriptFunctionRow of the chosen kind (ScriptFunction or one of its four subclasses) in a counted
 * pointer, and that kind is all that sets one row's type apart from another's. The size and range
 * constants bound every Text and Number argument, so the live and replay functions read only
 * values already checked against them. CreateScriptFunctions returns a new list on each call, in
 * the order written.
 */
#include "game/script/ScriptFunctionRegistry.h"

#include "game/script/FlowScriptFunctions.h"
#include "game/script/InfoScriptFunctions.h"
#include "game/script/ObjectScriptFunctions.h"
#include "game/script/PlaceScriptFunctions.h"
#include "game/script/SoundScriptFunctions.h"
#include "game/script/StoryScriptFunctions.h"
#include "game/script/ViewScriptFunctions.h"
#include "game/script/WaitScriptFunctions.h"

#include <lua5.1/lua.hpp>

#include <utility>

namespace TarnelCore {
namespace {

using namespace zyn::ScriptParameters;

// What an argument may hold. Names of objects, levels, flags, sounds and trophies are short
// words (those of the demonstration levels have under 20 bytes); a line is a remark line with
// its face, font and sound, a tutorial's target, a list of object names or an animation
// with its case; a text is a state value or what a snippet function is handed.
constexpr std::size_t c_Name = 256;
// Sixteen times c_Name, so one line can carry several names of full length, as a list of object
// names needs.
constexpr std::size_t c_Line = 4096;
// Sixteen times c_Line: a state value or a snippet argument may be far longer than any single
// line.
constexpr std::size_t c_Text = 65536;
// Seconds (about 115 days) and every other measure: far beyond any real level, and finite, so
// that no conversion to the engine's floats and ints overflows.
constexpr double c_Seconds = 1e7;
// About half of the largest 32-bit int (2,147,483,647), so a measure within range converts to int
// without overflow; c_Seconds is a hundred times smaller still.
constexpr double c_Measure = 1e9;
// The arguments that CallSnippetFunction hands on: as many as Lua lets one call pass, since
// their bytes count against the script's memory and the snippet's stack refuses what it cannot
// hold.
constexpr int c_SnippetArguments = LUAI_MAXCSTACK;

// One row of the registry: a name with its live and replay functions and what they accept, of
// the kind of Base.
template <class Base>
class ScriptFunctionRow : public Base {
public:
    // The signature is taken by value and moved in, so each row owns its own copy of what it
    // accepts.
    ScriptFunctionRow(const char * name, ScriptSignature signature, ScriptFunction::CFunction live,
                      ScriptFunction::CFunction replay)
        : m_Name(name), m_Signature(std::move(signature)), m_Live(live), m_Replay(replay)
    {
    }

    // Hands out the pointer it was given; every row built in CreateScriptFunctions gets a string
    // literal, which lives as long as the program.
    const char * GetName() const override { return m_Name; }
    ScriptFunction::CFunction GetFunction() const override { return m_Live; }
    // Overrides the base default, so the replay is whatever Row was given, which is
    // &ScriptFunction::NoEffect when the caller names none.
    ScriptFunction::CFunction GetReplayFunction() const override { return m_Replay; }
    // Returned by reference into the row, so it stays valid only while a counted pointer keeps the
    // row alive.
    const ScriptSignature & GetSignature() const override { return m_Signature; }

private:
    // Not owned: the row never copies or frees the text.
    const char * m_Name;
    ScriptSignature m_Signature;
    ScriptFunction::CFunction m_Live;
    ScriptFunction::CFunction m_Replay;
};

// A function cannot be listed without what it accepts.
template <class Base = ScriptFunction>
zyn::RefCounterPtr<ScriptFunction> Row(const char * name, ScriptSignature signature, ScriptFunction::CFunction live,
                                       ScriptFunction::CFunction replay = &ScriptFunction::NoEffect)
{
    // The template parameter picks the kind of the row, and the result is held as a pointer to the
    // common base, so rows of different kinds sit side by side in one list;
    // Row<ScriptFunctionObject>(...) and Row(...) differ only in that kind.
    return zyn::RefCounterPtr<ScriptFunction>(new ScriptFunctionRow<Base>(name, std::move(signature), live, replay));
}

} // namespace

// The replay column follows three patterns: most rows take the default; the waits and CadiEvent
// get replays of their own; SetObjectLinearInterpolation, GetGameTime and GetSoundVolume reuse
// their live function, so they run in replay just as they do live.
GameScript::Functions CreateScriptFunctions()
{
    using namespace ScriptFunctions;
    // A brace pair followed by a count, as for CallSnippetFunction and LogEvent, passes the
    // parameter list together with a number one below that function's argument limit; with
    // c_SnippetArguments equal to LUAI_MAXCSTACK, the count is LUAI_MAXCSTACK - 1. Times are
    // bounded by ±c_Seconds and other measures by ±c_Measure, so negative values pass the gate.
    // Only StartAnimation, ContinueAnimation, SetAnimationFrame and Overclock take AnyNumber,
    // which sets no range here. LogEvent and Trace read CutText with their own limits instead of
    // the sizes above.
    return {
        Row("RunHOTask", {}, &RunHOTask),
        Row("CheatHOTask", {}, &CheatHOTask),
        Row("WaitOp", {Flag()}, &WaitOp, &ReplayWaitOp),
        Row("WaitOneOp", {Text(c_Line), Flag()}, &WaitOneOp, &ReplayWait),
        Row("CancelWaitedOp", {Text(c_Line)}, &CancelWaitedOp),
        Row("WaitState", {Text(c_Name), Flag()}, &WaitState, &ReplayWait),
        Row("WaitTime", {Number(-c_Seconds, c_Seconds), Flag(), Flag()}, &WaitTime, &ReplayWait),
        Row("AddCallbackSnippet", {Text(c_Name)}, &AddCallbackSnippet),
        Row("RemoveCallbackSnippet", {Text(c_Name)}, &RemoveCallbackSnippet),
        Row("EnableLevel", {Text(c_Name), Flag()}, &EnableLevel),
        Row("SetStateFlag", {Text(c_Name), Flag()}, &SetStateFlag),
        Row("GetStateFlag", {Text(c_Name)}, &GetStateFlag),
        Row("SetStateValue", {Text(c_Name), OptionalText(c_Text)}, &SetStateValue),
        Row("GetStateValue", {Text(c_Name)}, &GetStateValue),
        Row("Trophy", {Text(c_Name)}, &Trophy),
        Row("GameOver", {}, &GameOver),
        Row("CallSnippetFunction", {{Text(c_Name), Text(c_Name), OptionalText(c_Text)}, c_SnippetArguments - 1},
            &CallSnippetFunction),
        Row("GetLocationName", {}, &GetLocationName),
        Row("Zoom", {Number(-c_Measure, c_Measure), Text(c_Name), OptionalText(c_Name)}, &Zoom),
        Row("EnsureVisible", {Text(c_Name), OptionalText(c_Name)}, &EnsureVisible),
        Row("FadeOut", {OptionalTextOrNumber(c_Name, -c_Seconds, c_Seconds), OptionalNumber(-c_Seconds, c_Seconds)},
            &FadeOut),
        Row("FadeOutLoad",
            {OptionalTextOrNumber(c_Name, -c_Seconds, c_Seconds), OptionalNumber(-c_Seconds, c_Seconds)},
            &FadeOutLoad),
        Row("FadeIn", {OptionalNumber(-c_Seconds, c_Seconds)}, &FadeIn),
        Row<ScriptFunctionObject>("IsExisting", {Text(c_Name), OptionalText(c_Name)}, &IsExisting),
        Row<ScriptFunctionObject>("IsCollected", {Text(c_Name), OptionalText(c_Name)}, &IsCollected),
        Row<ScriptFunctionObject>("RemoveObject", {Text(c_Name), Flag(), OptionalText(c_Name)}, &RemoveObject),
        Row<ScriptFunctionObject>("DisplayObject", {Text(c_Name), Flag(), OptionalText(c_Name)}, &DisplayObject),
        Row<ScriptFunctionObject>("EnableDrag", {Text(c_Name), OptionalText(c_Name)}, &EnableDrag),
        Row<ScriptFunctionObject>("MoveObject",
                                  {Text(c_Name), Number(-c_Measure, c_Measure), Number(-c_Measure, c_Measure),
                                   OptionalNumber(-c_Seconds, c_Seconds)},
                                  &MoveObject),
        Row<ScriptFunctionObject>("MoveObjectByObject",
                                  {Text(c_Name), Text(c_Name), OptionalNumber(-c_Seconds, c_Seconds)},
                                  &MoveObjectByObject),
        Row<ScriptFunctionObject>("ZoomObject",
                                  {Text(c_Name), Number(-c_Measure, c_Measure), OptionalNumber(-c_Seconds, c_Seconds)},
                                  &ZoomObject),
        Row<ScriptFunctionObject>("FadeObject",
                                  {Text(c_Name), Number(-c_Measure, c_Measure), OptionalNumber(-c_Seconds, c_Seconds)},
                                  &FadeObject),
        Row<ScriptFunctionObject>("RotateObject",
                                  {Text(c_Name), Number(-c_Measure, c_Measure), OptionalNumber(-c_Seconds, c_Seconds)},
                                  &RotateObject),
        Row<ScriptFunctionObject>("SwayObject",
                                  {Text(c_Name), Number(-c_Measure, c_Measure), Number(-c_Measure, c_Measure),
                                   OptionalNumber(-c_Seconds, c_Seconds)},
                                  &SwayObject),
        Row<ScriptFunctionObject>("SetObjectLinearInterpolation", {Text(c_Name), Flag()}, &SetObjectLinearInterpolation,
                                  &SetObjectLinearInterpolation),
        Row<ScriptFunctionObject>("SetObjectRenderZOrder", {Text(c_Name), OptionalText(c_Name), OptionalText(c_Name)},
                                  &SetObjectRenderZOrder),
        Row<ScriptFunctionObject>("CollectObject", {Text(c_Name), OptionalText(c_Name)}, &CollectObject),
        Row<ScriptFunctionObject>(
            "ShowObjectAdvice",
            {Text(c_Name), OptionalText(c_Name), OptionalText(c_Name), OptionalText(c_Name), OptionalText(c_Name)},
            &ShowObjectAdvice),
        Row<ScriptFunctionPassage>("OpenPassage", {Text(c_Name), OptionalText(c_Name), Flag()}, &OpenPassage),
        Row<ScriptFunctionPassage>("ClosePassage", {Text(c_Name), OptionalText(c_Name), Flag()}, &ClosePassage),
        Row<ScriptFunctionObject>("GotoPassage", {Text(c_Name)}, &GotoPassage),
        Row<ScriptFunctionObject>("SetLocationExitBlock", {Text(c_Line), OptionalText(c_Name)}, &SetLocationExitBlock),
        Row<ScriptFunctionObject>("RemoveLocationExitBlock", {}, &RemoveLocationExitBlock),
        Row<ScriptFunctionAnimation>("StartAnimation", {Text(c_Line), OptionalAnyNumber(), OptionalText(c_Name)},
                                     &StartAnimation),
        Row<ScriptFunctionAnimation>("PauseAnimation", {Text(c_Line), Flag(), OptionalText(c_Name)}, &PauseAnimation),
        Row<ScriptFunctionAnimation>("ContinueAnimation", {Text(c_Line), OptionalAnyNumber(), OptionalText(c_Name)},
                                     &ContinueAnimation),
        Row<ScriptFunctionAnimation>(
            "SetAnimationParameters",
            {Text(c_Line), Flag(), OptionalNumber(-c_Measure, c_Measure), OptionalText(c_Name)},
            &SetAnimationParameters),
        Row<ScriptFunctionAnimation>("SetAnimationFrame", {Text(c_Line), AnyNumber(), OptionalText(c_Name)},
                                     &SetAnimationFrame),
        Row<ScriptFunctionParticleEffect>("StartParticleEffect", {Text(c_Name), OptionalText(c_Name)},
                                          &StartParticleEffect),
        Row<ScriptFunctionParticleEffect>("StopParticleEffect", {Text(c_Name), OptionalText(c_Name), Flag()},
                                          &StopParticleEffect),
        Row("CreateDisclosure",
            {Text(c_Name), Text(c_Name), Text(c_Line), OptionalText(c_Name), OptionalText(c_Name),
             OptionalText(c_Line)},
            &CreateDisclosure),
        Row("OpenDisclosure", {Text(c_Name)}, &OpenDisclosure),
        Row("CloseDisclosure", {Text(c_Name)}, &CloseDisclosure),
        Row("BlockPlayerInput", {Flag()}, &BlockPlayerInput),
        Row("Remark", {Text(c_Line), Flag(), Flag()}, &Remark),
        Row("CloseRemark", {}, &CloseRemark),
        Row<ScriptFunctionObject>("AddActionRemark",
                                  {Text(c_Name), Text(c_Line), OptionalText(c_Name), OptionalText(c_Name)},
                                  &AddActionRemark),
        Row<ScriptFunctionObject>("RemoveActionRemark",
                                  {Text(c_Name), Text(c_Line), OptionalText(c_Name), OptionalText(c_Name)},
                                  &RemoveActionRemark),
        Row("Tutorial", {Text(c_Name), Text(c_Name), Text(c_Line), OptionalText(c_Name), Flag()}, &Tutorial),
        Row("CloseTutorial", {}, &CloseTutorial),
        Row("GetGameTime", {}, &GetGameTime, &GetGameTime),
        Row("CadiEvent", {Text(c_Name), Flag()}, &CadiEvent, &ReplayCadiEvent),
        Row("CadiMusic", {Text(c_Name)}, &CadiMusic),
        Row("GetSoundVolume", {Text(c_Name)}, &GetSoundVolume, &GetSoundVolume),
        Row("SetSoundVolume", {Text(c_Name), Number(-c_Measure, c_Measure)}, &SetSoundVolume),
        Row("GetPlatformName", {}, &GetPlatformName),
        Row("GetExpertMode", {}, &GetExpertMode),
        Row("LogEvent", {{CutText(c_EventTextLimit), OptionalCutText(c_EventTextLimit)}, c_EventParameterLimit - 1},
            &LogEvent),
        Row("Overclock", {OptionalAnyNumber()}, &Overclock),
        Row("Trace", {CutText(c_TraceTextLimit)}, &Trace),
    };
}

} // namespace TarnelCore
