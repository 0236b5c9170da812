/*
 * Shared base for tools that change the level clock. The constructor marks the button, shows the
 * style's time bar element, and starts the trail, the sound and the start effect. Update sets the
 * level time step to dt times the style's clock rate until "TimeLimit" runs out. The destructor
 * ends the sound, unmarks the button and brings back the full time bar.
 */
#include "game/tools/GameToolTimeShift.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/tools/GameToolPanel.h"

namespace TarnelCore {
namespace {

// ShowTimeBar shows the matching one of these and hides the rest.
const char * const c_TimeBarElements[] = {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"};

} // namespace

GameToolTimeShift::GameToolTimeShift(GameToolManager & manager, const GameToolTimeShiftStyle & style)
    : GameTool(manager, style.name), m_Style(style),
      m_Remaining(zyn::EasySettings(GetSettingsPath())->GetFloat("TimeLimit", 60.0f))
{
    MarkButton(true);
    ShowTimeBar(m_Style.timeBarElement);
    GetUI().GetToolPanel().StartToolTrail(GetName());
    StartSound(m_Style.startSound);
    ShowEffect(GetEffectPath("StartEffect"));
}

GameToolTimeShift::~GameToolTimeShift()
{
    if (m_Style.stopsEndSound) {
        StopSound(m_Style.endSound);
    } else {
        StartSound(m_Style.endSound);
    }
    MarkButton(false);
    ShowTimeBar("TimeProgressBarFull");
    // The end effect only when the time ran out, not when the tool is dropped while active.
    if (!IsActive()) {
        ShowEffect(GetEffectPath("EndEffect"));
    }
}

void GameToolTimeShift::Update(float dt, float & levelTimeStep)
{
    if (!IsActive()) {
        return;
    }
    // When the time ends inside the frame, only the remainder runs at the style's rate. Example:
    // rate 0.5, remaining 0.01, dt 0.03: step = 0.03 - 0.01 * 0.5 = 0.025, that is 0.005 for the
    // slowed part plus 0.02 at full rate.
    if (dt <= m_Remaining) {
        m_Remaining -= dt;
        levelTimeStep = dt * m_Style.clockRate;
    } else {
        // The rest of the frame runs at the full rate.
        levelTimeStep = dt - m_Remaining * (1.0f - m_Style.clockRate);
        m_Remaining = 0.0f;
    }
    // A frame that uses up the time exactly, leaving 0, ends the tool.
    SetActive(m_Remaining > 0.0f);
}

void GameToolTimeShift::OnCollectorChanged(HOCollector & /*collector*/)
{
    MarkButton(true);
    // The button and time bar setup is repeated on each collector change.
    ShowTimeBar(m_Style.timeBarElement);
}

void GameToolTimeShift::ShowTimeBar(const char * element) const
{
    GameToolPanel & panel = GetUI().GetToolPanel();
    for (const char * name : c_TimeBarElements) {
        // Names are compared as strings; an element outside the list leaves every element hidden.
        panel.SetTimeBarElementVisible(name, std::string(name) == element);
    }
}

std::string GameToolTimeShift::GetEffectPath(const char * effect) const
{
    return GetSettingsPath() + "/Effects/" + effect;
}

} // namespace TarnelCore
