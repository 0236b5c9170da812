#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/standard_screens/MessageScreen.h"
#include "game/services/UIBinding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zyn {
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameState;

// A small message with an arrow that points at one element of the interface or one location
// object and explains it. Each screen that teaches keeps one template built from its
// description and makes a fresh popup from the template for every tutorial. While placed on a
// binding, the popup follows its target on every frame in which it is active.
//
// The description may hold an arrow per direction, "Arrow" followed by a letter for the
// horizontal and one for the vertical direction ("M" for -1, "0", "P" for 1), and a check box
// "DontShow" that switches all tutorials off when the popup closes with it checked.
class TutorialPopup : public zyn::MessageScreen {
public:
    // Process-wide: true while a tutorial popup's loop runs, so that no other tutorial starts.
    static bool s_Showing;
    // Whether a new tutorial must wait: one is showing, a press of the player's is still held
    // (a tip that opened now would take its release, and the click, which a closing tip may
    // have handed on to the screens below, would not count), or it cannot open at all.
    static bool MustWait(const TutorialPopup & templatePopup);
    // Whether a tutorial can open: not while the game is closing, when its popup's loop would
    // never run and the player would never see it, though its flag would say so.
    static bool CanOpen(const TutorialPopup & templatePopup);

    // The template, read from the description at path.
    TutorialPopup(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::XmlPath & path);
    ~TutorialPopup() override;

    // A new popup from the template's description showing "Tutorial/" + id, not yet shown.
    // direction: where the target lies seen from the popup, each coordinate -1, 0 or 1; the
    // side or corner that faces the target becomes the popup's anchor.
    static zyn::RefCounterPtr<TutorialPopup> Create(const std::string & sound, const zyn::PointT<int> & direction,
                                                    const TutorialPopup & templatePopup, const std::string & id);

    // Puts the popup's anchor on the point at target anchor within the bound element (shares
    // of its width and height, the centre by default), moved by offset (world units of the
    // popup), and keeps following the binding. A null binding keeps the popup where it is and
    // lets the previous binding go.
    void PlaceAt(UIBinding * binding, const zyn::PointT<float> & offset,
                 const zyn::PointT<float> & targetAnchor = zyn::PointT<float>(0.5f, 0.5f));
    // Puts the anchor on a point of the popup's world, moved by offset, and lets the binding go.
    void PlaceAt(const zyn::PointT<float> & position, const zyn::PointT<float> & offset);
    UIBinding * GetBinding() const { return m_pBinding.Get(); }
    const zyn::PointT<int> & GetDirection() const { return m_Direction; }

    // Shows the popup in a modal loop over the screens of the manager. A press outside it ends
    // the loop and then goes on to the screens below, once they are active again: the click
    // that a tip asks for ("click a level", "find the objects") counts, as the player meant it.
    void ShowModal(zyn::ScreenManager & manager);

    // Sets the flag in the state once the window has shown a frame that drew the popup. A tip
    // counts as shown only when the player could have seen it: the game may close in the
    // very frame that first draws it (that frame is not presented, or presented while the
    // window is asked to close), and then it must come again at the next start. While
    // ShowModal runs, the tip is up in the state, so that no screen offers it again meanwhile.
    void CountAsShownIn(GameState & state, const std::string & flag);

    // The popup's steps and drawing are the work of the script that showed it (not modal).
    void SetMaker(const zyn::ScriptWorkAccount & maker) { m_Maker = maker; }

    void CalcScene() override;
    void RenderScene() override;
    // The replacement is a tutorial popup with this one's message, place, arrow, binding and
    // check box, so that a loop running on it still ends as a tutorial's.
    void Recreate(zyn::ProgressInfo progress) override;

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnQuitScreenLoop() override;
    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    // A click on the popup closes it with ok.
    void HandleInsideMouseClick(const zyn::MouseInputButtonEvent & event) override;
    // The body alone: the stem below it, which holds the arrows down to the target, is clear,
    // and what shows through it is the player's to click, as beside the popup.
    zyn::RectT<float> GetHitRect() const override;

private:
    TutorialPopup(zyn::GameContext & context, const zyn::TScreenSettings & settings);

    void EnableArrow(const zyn::PointT<int> & direction);
    void Place(const zyn::PointT<float> & position, const zyn::PointT<float> & offset);
    // The binding's point in the popup's world coordinates.
    zyn::PointT<float> TargetPoint() const;
    // Sets the shown flag when the window has shown a frame that drew the popup.
    void NoteShown();

    zyn::RefCounterPtr<UIBinding> m_pBinding;
    std::int32_t m_BindingToken = 0;
    zyn::PointT<float> m_TargetAnchor{0.5f, 0.5f};
    zyn::PointT<int> m_Direction;
    zyn::ScriptWorkAccount m_Maker;
    // Set while ShowModal runs the loop: the screens below miss every event meanwhile.
    bool m_Modal = false;
    // The press outside the popup that ended the modal loop, to be handed on.
    std::optional<zyn::e_MouseButton> m_PassedPress;
    // The flag still to set once the window shows the popup, and the renderer's frame number
    // of the last drawing (the number grows with each presented frame).
    zyn::RefCounterPtr<GameState> m_pShownState;
    std::string m_ShownFlag;
    std::optional<std::int32_t> m_DrawnFrame;
};

} // namespace TarnelCore
