#include "support/ChooseBoxScene.h"

#include "engine/screens/GameContext.h"
#include "engine/sound/GameSound.h"
#include "engine/standard_screens/MessageScreen.h"

namespace zyn::test {

void PopupCloser::OnInitScreenLoop(Screen & screen, bool)
{
    if (&screen == keep) {
        return;
    }
    if (const auto * message = dynamic_cast<const MessageScreen *>(&screen)) {
        messages.push_back(message->GetMessage().message);
    }
    ++closed;
    screen.QuitScreenLoop();
}

ChooseBoxScene::ChooseBoxScene(const ChooseBoxOptions & options)
    : written((WriteChooseBoxData(data, options), true)),
      state(new TarnelCore::GameState(ProgressInfo::NoProgress(), factory)),
      manager(new ScreenManager(*setup.context, nullptr)),
      m_pCues(new CueRecorder(setup.context->GetSound().CadiEngine()))
{
    manager->GetScreenEvents().AddSink(closer);
}

ChooseBoxScene::~ChooseBoxScene()
{
    manager->GetScreenEvents().RemoveSink(closer);
    manager->ReleaseScreens();
}

std::vector<std::string> ChooseBoxScene::TakeCues()
{
    m_pCues->Poll();
    const std::vector<std::string> cues(m_pCues->heard.begin() + static_cast<long>(m_Taken), m_pCues->heard.end());
    m_Taken = m_pCues->heard.size();
    return cues;
}

} // namespace zyn::test
