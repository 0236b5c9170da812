#include "game/ui/GameUIScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/Tooltip.h"
#include "game/flow/GameState.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"
#include "game/search/PictureListHOPanel.h"
#include "game/search/WordListHOPanel.h"
#include "game/tools/GameToolHintEffect.h"
#include "game/ui/UIPanel.h"

namespace TarnelCore {
namespace {

const char c_ScreenPath[] = "project/Screens/GameUI";

} // namespace

GameUIScreen::GameUIScreen(GameState & gameState, zyn::ScreenManager & manager, zyn::ProgressInfo progress)
    : zyn::TScreen(manager.GetContext(), progress.GetSubProgress(0.0f, 0.8f, "TScreen"),
                   zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr)),
      m_GameState(gameState)
{
    m_Panels.push_back(new WordListHOPanel(*this, progress.GetSubProgress(0.8f, 0.9f, "WordListHOPanel")));
    m_Panels.push_back(new PictureListHOPanel(*this, progress.GetSubProgress(0.9f, 1.0f, "PictureListHOPanel")));
    zyn::TObjectList::Objects panels;
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        panel->SetBindingMaker(this);
        panels.push_back(&panel->GetPanel());
    }
    m_UIPanel = new UIPanel(GetObjects(), panels, m_GameState, manager, nullptr);
    m_GameState.GetToolManager().SetUserInterface(this);
}

GameUIScreen::~GameUIScreen()
{
    GameToolManager & tools = m_GameState.GetToolManager();
    if (tools.GetUserInterface() == this) {
        tools.SetUserInterface(nullptr);
    }
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        panel->SetCollector(nullptr);
        panel->SetBindingMaker(nullptr);
    }
}

void GameUIScreen::SetHOCollector(HOCollector * collector)
{
    if (m_CurrentPanel) {
        m_CurrentPanel->SetCollector(nullptr);
        m_CurrentPanel->GetPanel().SetEnabled(false);
        m_CurrentPanel = nullptr;
    }
    if (!collector) {
        return;
    }
    const int taskType = collector->GetTask().GetTaskType();
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        if (panel->GetTaskType() == taskType) {
            m_CurrentPanel = panel;
        }
    }
    if (m_CurrentPanel) {
        m_CurrentPanel->GetPanel().SetEnabled(true);
        m_CurrentPanel->SetCollector(collector);
    }
    m_UIPanel->SetHOCollector(m_CurrentPanel.Get(), collector);
}

void GameUIScreen::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    if (m_CurrentPanel) {
        m_CurrentPanel->Update(dt);
        m_UIPanel->Update(dt);
    }
    zyn::TScreen::CalcScene();
}

void GameUIScreen::RenderScene()
{
    zyn::TScreen::RenderScene();
    if (m_CurrentPanel) {
        m_CurrentPanel->Render();
    }
    m_UIPanel->GetTooltip().Render();
}

GameToolPanel & GameUIScreen::GetToolPanel()
{
    return *m_UIPanel;
}

void GameUIScreen::AddTransientObject(zyn::TObject & object)
{
    zyn::AddObjects({&object}, GetObjects());
}

zyn::RefCounterPtr<GameToolHintEffect> GameUIScreen::CreateHintEffect(LocObject & /*object*/,
                                                                     const std::string & /*tool*/)
{
    return nullptr;
}

} // namespace TarnelCore
