#include "support/StandardScreenWindow.h"

#include "engine/resources/players/PlayerManager.h"

#include <cstdlib>

namespace zyn::test {

void StandardScreenWindow::SetUp()
{
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs an X server";
    }
    m_pDisplay = std::make_unique<ExclusiveDisplay>();
    m_pGL = std::make_unique<GLSetup>(PointT<int>(640, 480), false);
    VELMO_REQUIRE_GL(*m_pGL);
    context = new GameContext(*m_pGL->renderer, MakeWindowModeController(*m_pGL->window));
    context->RestartGameLoop();
    manager = new ScreenManager(*context, nullptr);
    script = std::make_unique<ScriptedPopups>(*m_pGL->window);
    manager->GetScreenEvents().AddSink(*script);
}

void StandardScreenWindow::TearDown()
{
    if (manager) {
        manager->GetScreenEvents().RemoveSink(*script);
        manager->ReleaseScreens();
    }
}

std::vector<RefCounterPtr<Player>> StandardScreenWindow::CreatePlayers(const std::vector<std::string> & names) const
{
    std::vector<RefCounterPtr<Player>> created;
    for (const std::string & name : names) {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreateNewPlayer(name, player);
        created.push_back(player);
    }
    return created;
}

std::vector<std::string> StandardScreenWindow::PlayerNames() const
{
    std::vector<RefCounterPtr<Player>> players;
    PlayerManager::Instance().GetAllPlayers(false, players);
    std::vector<std::string> names;
    for (const RefCounterPtr<Player> & player : players) {
        names.push_back(player->GetName());
    }
    return names;
}

} // namespace zyn::test
