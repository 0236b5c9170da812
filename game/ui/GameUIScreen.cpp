#include "game/ui/GameUIScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "game/flow/GameScreenLoopController.h"
#include "game/flow/GameState.h"
#include "game/locations/LocationScreen.h"
#include "game/search/HOCollector.h"
#include "game/search/HOTask.h"
#include "game/search/PictureListHOPanel.h"
#include "game/search/WordListHOPanel.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/PositionBindingTObject.h"
#include "game/tools/GameToolHintEffect.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/LevelSolvedPopup.h"
#include "game/ui/Remark.h"
#include "game/ui/UIPanel.h"

#include <utility>

namespace TarnelCore {
namespace {

const char c_ScreenPath[] = "project/Screens/GameUI";
const char c_LevelSolvedPath[] = "project/Popups/LevelSolved";
const char c_AwardShadePath[] = "project/Popups/GameAwardShade";

// The buttons that end the game screen's loop, with their codes.
const std::pair<const char *, int> c_LoopButtons[] = {
    {"Settings", 5},  {"Instructions", 9}, {"MainMenu", 10},    {"Restart", 14},
    {"CloseProgram", 15}, {"ChooseBox", 16}, {"ChooseLevel", 17}, {"SkipLevel", 18},
};

} // namespace

GameUIScreen::GameUIScreen(zyn::GameContext & context, GameState & gameState, zyn::ProgressInfo progress)
    : zyn::TScreen(context, progress.GetSubProgress(0.0f, 0.8f, "TScreen"),
                   zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr)),
      m_GameState(gameState),
      m_Cheats(new GameCheatList(*this))
{
    m_Panels.push_back(new WordListHOPanel(*this, progress.GetSubProgress(0.8f, 0.9f, "WordListHOPanel")));
    m_Panels.push_back(new PictureListHOPanel(*this, progress.GetSubProgress(0.9f, 1.0f, "PictureListHOPanel")));
    zyn::TObjectList::Objects panels;
    for (const zyn::RefCounterPtr<HOPanel> & panel : m_Panels) {
        panel->SetBindingMaker(this);
        panels.push_back(&panel->GetPanel());
    }
    zyn::AddObjects(panels, GetObjects());
    m_UIPanel = new UIPanel(GetObjects());
    m_GameState.GetToolManager().SetUserInterface(this);
}

GameUIScreen::GameUIScreen(zyn::ScreenManager & manager, GameState & gameState, GameScreenLoopController & loop,
                           zyn::ProgressInfo progress)
    : GameUIScreen(manager.GetContext(), gameState, progress.GetSubProgress(0.0f, 0.8f, "GameUI"))
{
    m_pManager = &manager;
    m_pLoop = &loop;
    m_Remark = new Remark(gameState, manager, *this, progress.GetSubProgress(0.8f, 0.9f, "Remark"));
    m_LevelSolved = new LevelSolvedPopup(manager.GetContext(), gameState,
                                         zyn::TScreenSettings(zyn::XmlPath(c_LevelSolvedPath),
                                                              zyn::e_TScreenType::Popup, nullptr),
                                         progress.GetSubProgress(0.9f, 1.0f, "LevelSolvedPopup"));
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
    m_Collector = collector;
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
}

void GameUIScreen::SetLocationScreen(LocationScreen * screen)
{
    const bool changed = screen != m_LocationScreen.Get();
    m_LocationScreen = screen;
    if (changed && screen) {
        m_Cheats->OnLocationChanged(&screen->GetLocation());
    }
}

void GameUIScreen::DetachFromLocation()
{
    if (m_Remark) {
        m_Remark->Reset();
    }
    SetHOCollector(nullptr);
    SetLocationScreen(nullptr);
}

std::string GameUIScreen::ShowGameAward(bool nextLevelAvailable)
{
    if (!m_pManager || !GetContext().IsGameLoopRunning()) {
        return std::string();
    }
    const zyn::RefCounterPtr<zyn::TScreen> shade(new zyn::TScreen(
        GetContext(), zyn::ProgressInfo::NoProgress(),
        zyn::TScreenSettings(zyn::XmlPath(c_AwardShadePath), zyn::e_TScreenType::Popup, nullptr)));
    zyn::ScreenId shadeId;
    m_pManager->ShowPopup(*shade, shadeId);
    if (zyn::TButton * next = m_LevelSolved->GetNextLevelButton()) {
        next->SetGrayed(!nextLevelAvailable);
    }
    m_pManager->ShowPopupModal(*m_LevelSolved, false, 0.0);
    m_pManager->ClosePopup(shadeId, false);
    return m_LevelSolved->GetModalResult().GetName();
}

bool GameUIScreen::FindUIBinding(const std::string & /*name*/, zyn::RefCounterPtr<UIBinding> & /*out*/)
{
    return false;
}

void GameUIScreen::MakeDefaultCollectBinding(zyn::RefCounterPtr<UIBinding> & out)
{
    zyn::RefCounterPtr<PositionBinding> position;
    if (LocateObject("Menu", position)) {
        out = new DefaultUIBinding(position.Get());
    }
}

bool GameUIScreen::LocateObject(const std::string & name, zyn::RefCounterPtr<PositionBinding> & out)
{
    zyn::RefCounterPtr<zyn::TObject> object;
    if (!GetObjects().FindTypedObjectDeep(name, object)) {
        return false;
    }
    out = new PositionBindingTObject(*object);
    return true;
}

void GameUIScreen::OnButtonClick(zyn::TButton & button)
{
    const std::string name = button.GetObjectName();
    for (const auto & loopButton : c_LoopButtons) {
        if (m_pLoop && name == loopButton.first) {
            m_pLoop->EndLoop(loopButton.second, std::string());
        }
    }
    Signal(&GameUIEventSink::OnUIElementClicked, name);
}

void GameUIScreen::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    if (m_CurrentPanel) {
        m_CurrentPanel->Update(dt);
    }
    if (m_Remark) {
        m_Remark->CalcScene(dt);
    }
    zyn::TScreen::CalcScene();
}

void GameUIScreen::RenderScene()
{
    zyn::TScreen::RenderScene();
    if (m_Remark) {
        m_Remark->Render();
    }
    if (m_CurrentPanel) {
        m_CurrentPanel->Render();
    }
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
