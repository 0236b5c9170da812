#pragma once

#include "engine/screens/ScreenManager.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkUI.h"

#include "support/GameStateFixture.h"
#include "support/ScreenSetup.h"

#include <functional>
#include <string>
#include <vector>

namespace zyn::test {

// A remark UI that keeps what it is asked to show: a text is showing from ShowText until a
// close is asked for.
class RecordingRemarkUI : public TarnelCore::RemarkUI {
public:
    struct Shown {
        std::string text;
        std::string face;
        std::string font;
        std::string sound;
    };

    void ShowText(const std::string & text, const std::string & face, const std::string & font,
                  const std::string & sound) override;
    void RequestClose() override { showing = false; }
    void SetHidden(bool) override {}
    bool IsShowing() const override { return showing; }
    RectT<float> GetRect() const override { return RectT<float>(0.0f, 0.0f, 0.0f, 0.0f); }

    // The text last shown, "" before any.
    std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }

    std::vector<Shown> shown;
    bool showing = false;
};

// The catalogue's game state with remark texts (inside "Remarks" of "xml/text_project")
// and the remark bubble and location picker described in the project settings, on a
// recording renderer; an interface screen that listens to the window, active, and a screen
// manager.
class RemarkScene {
public:
    // picker: the XML of the picker's description, empty for the one of 8 rows with Cancel;
    // moreData writes what else the test needs before the game state is built.
    explicit RemarkScene(const std::string & remarkTexts, const std::string & picker = std::string(),
                         const std::function<void(LocationDataFolder &)> & moreData = nullptr);
    ~RemarkScene();
    RemarkScene(const RemarkScene &) = delete;
    RemarkScene & operator=(const RemarkScene &) = delete;

    // A remark that shows through the recording UI.
    RefCounterPtr<TarnelCore::Remark> MakeRecordedRemark();
    // A remark that shows its bubbles on the screen manager.
    RefCounterPtr<TarnelCore::Remark> MakeRemark();
    TarnelCore::GameState & State() const { return *game.state; }
    // A press and release of the left button at the window point.
    void ClickAt(const PointT<int> & point) const;

    GameStateFixture game;
    ScreenSetup setup;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<ProbeScreen> interfaceScreen;
    RefCounterPtr<RecordingRemarkUI> recording;
};

} // namespace zyn::test
