/*
 * Builds a game whose project describes the remark bubble and a location picker, plus a screen
 * manager and an active interface screen for remarks to appear on. Remarks come in two kinds: one
 * reports to a RecordingRemarkUI, the other shows its bubbles through the screen manager. Order
 * matters in the constructor: all data is written before game.Build, and the screens are made
 * after it.
 */
#include "support/RemarkScene.h"

#include "support/RemarkData.h"

namespace zyn::test {

void RecordingRemarkUI::ShowText(const std::string & text, const std::string & face, const std::string & font,
                                 const std::string & sound)
{
    shown.push_back(Shown{text, face, font, sound});
    // showing stays true until RequestClose; each ShowText adds an entry instead of replacing the
    // last.
    showing = true;
}

RemarkScene::RemarkScene(const std::string & remarkTexts, const std::string & picker,
                         const std::function<void(LocationDataFolder &)> & moreData)
{
    game.data.WriteDocument("xml/framework.xml", "<framework/>");
    game.data.WriteProjectSettings("<Screens>" + RemarkBubbleXml() + "</Screens>" +
                                   (picker.empty() ? SelectLocationXml(8, "30", true) : picker));
    WriteRemarkResources(game.data, remarkTexts);
    if (moreData) {
        // Runs after the standard data is written, so moreData can overwrite any of those files.
        moreData(game.data);
    }
    game.Build();
    manager = new ScreenManager(*setup.context, nullptr);
    interfaceScreen = new ProbeScreen(*setup.context, "interface");
    interfaceScreen->SetActive(true);
    recording = new RecordingRemarkUI;
    const bool released[MouseInput::c_ButtonCount] = {};
    // Fires a mouse enter at (0, 0) with every button marked released before any click of a test.
    setup.window->GetMouseInput().FireMouseEnter(PointT<int>(0, 0), released);
}

RemarkScene::~RemarkScene()
{
    // Releases the manager's screens before the members are destroyed.
    manager->ReleaseScreens();
}

RefCounterPtr<TarnelCore::Remark> RemarkScene::MakeRecordedRemark()
{
    return RefCounterPtr<TarnelCore::Remark>(new TarnelCore::Remark(*game.state, *recording, *interfaceScreen));
}

RefCounterPtr<TarnelCore::Remark> RemarkScene::MakeRemark()
{
    return RefCounterPtr<TarnelCore::Remark>(
        new TarnelCore::Remark(*game.state, *manager, *interfaceScreen, ProgressInfo::NoProgress()));
}

void RemarkScene::ClickAt(const PointT<int> & point) const
{
    MouseInput & mouse = setup.window->GetMouseInput();
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
}

} // namespace zyn::test
