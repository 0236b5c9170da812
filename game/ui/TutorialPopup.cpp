/*
 * Shows a tutorial tip as a message popup whose arrow points at a screen element, either at a
 * fixed point or following a UIBinding anchor each frame. Create clones a template popup's
 * settings, sets the text "Tutorial/" + id and picks the arrow object from the direction.
 * ShowModal runs the popup's loop while marking the tip as up in the game state; a press outside
 * the popup ends the loop and is sent again once the loop returns. The state flag given to
 * CountAsShownIn is set only after a frame that drew the popup has been shown. The static
 * s_Showing keeps MustWait true while any tip is open.
 */
#include "game/ui/TutorialPopup.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/SpriteBase.h"
#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/ScriptWorkCharge.h"
#include "engine/screens/ScreenManager.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/ProjectText.h"

#include <algorithm>
#include <utility>

namespace TarnelCore {
namespace {

// Gives one letter per axis, so direction (-1, 1) selects the arrow object "ArrowMP" and (0, 0)
// selects "Arrow00".
char DirectionLetter(int value)
{
    if (value < 0) {
        return 'M';
    }
    return value > 0 ? 'P' : '0';
}

// The tip is up in the state while its loop runs, however the loop ends.
class TipUpMark {
public:
    TipUpMark(GameState * state, std::string flag)
        : m_pState(state), m_Flag(std::move(flag))
    {
        // Without a state the mark does nothing.
        if (m_pState) {
            m_pState->SetTipUp(m_Flag, true);
        }
    }
    ~TipUpMark()
    {
        if (m_pState) {
            m_pState->SetTipUp(m_Flag, false);
        }
    }
    TipUpMark(const TipUpMark &) = delete;
    TipUpMark & operator=(const TipUpMark &) = delete;

private:
    zyn::RefCounterPtr<GameState> m_pState;
    std::string m_Flag;
};

} // namespace

bool TutorialPopup::s_Showing = false;

bool TutorialPopup::MustWait(const TutorialPopup & templatePopup)
{
    // A tip waits while another tip is open, while a mouse button is held down, or while the game
    // loop is not running.
    return s_Showing || templatePopup.GetContext().GetWindow().GetMouseInput().IsAnyMouseButtonDown() ||
           !CanOpen(templatePopup);
}

bool TutorialPopup::CanOpen(const TutorialPopup & templatePopup)
{
    return templatePopup.GetContext().IsGameLoopRunning();
}

TutorialPopup::TutorialPopup(zyn::GameContext & context, zyn::ProgressInfo progress, const zyn::XmlPath & path)
    : MessageScreen(context, progress, path)
{
}

TutorialPopup::TutorialPopup(zyn::GameContext & context, const zyn::TScreenSettings & settings)
    : MessageScreen(nullptr, context, zyn::ProgressInfo::NoProgress(), settings)
{
}

TutorialPopup::~TutorialPopup() = default;

zyn::RefCounterPtr<TutorialPopup> TutorialPopup::Create(const std::string & sound, const zyn::PointT<int> & direction,
                                                        const TutorialPopup & templatePopup, const std::string & id)
{
    zyn::RefCounterPtr<TutorialPopup> popup(new TutorialPopup(templatePopup.GetContext(), templatePopup.CloneScreenSettings()));
    const zyn::MessageDefinition message(std::string(), ProjectText("Tutorial/" + id), {}, zyn::e_MessageButton::Ok,
                                         nullptr, sound);
    popup->SetMessage(message, c_InsideClicks | c_OutsideClicks);
    // Each axis of -1, 0 or 1 becomes a centre of 0, 0.5 or 1: direction (1, 0) gives (1, 0.5).
    popup->Placement().SetCenter((direction.x + 1) * 0.5f, (direction.y + 1) * 0.5f);
    popup->EnableArrow(direction);
    return popup;
}

void TutorialPopup::EnableArrow(const zyn::PointT<int> & direction)
{
    m_Direction = direction;
    const std::string name = std::string("Arrow") + DirectionLetter(direction.x) + DirectionLetter(direction.y);
    zyn::RefCounterPtr<zyn::TObject> arrow;
    // A popup without the matching arrow object shows no arrow.
    if (GetObjects().FindTypedObject(name, arrow)) {
        arrow->SetEnabled(true);
    }
}

zyn::PointT<float> TutorialPopup::TargetPoint() const
{
    // Valid only while a binding is set; CalcScene and PlaceAt check for one before calling it.
    return GetCoordConv().WindowFloatToWorld(m_pBinding->GetAnchorPosition(m_TargetAnchor));
}

void TutorialPopup::PlaceAt(UIBinding * binding, const zyn::PointT<float> & offset,
                            const zyn::PointT<float> & targetAnchor)
{
    // A null binding is stored as well, so the popup stops following, but the placement stays
    // where it was.
    m_pBinding = binding;
    m_TargetAnchor = targetAnchor;
    if (binding) {
        Place(TargetPoint(), offset);
    }
}

void TutorialPopup::PlaceAt(const zyn::PointT<float> & position, const zyn::PointT<float> & offset)
{
    m_pBinding = nullptr;
    Place(position, offset);
}

void TutorialPopup::Place(const zyn::PointT<float> & position, const zyn::PointT<float> & offset)
{
    zyn::RectPlacement & placement = Placement();
    placement.SetAbsoluteOrigin();
    placement.SetTranslation(offset, zyn::e_ValueTerm::Term0);
    placement.SetPosition(position, zyn::e_ValueTerm::Term0);
}

void TutorialPopup::CountAsShownIn(GameState & state, const std::string & flag)
{
    m_pShownState = &state;
    m_ShownFlag = flag;
}

void TutorialPopup::NoteShown()
{
    // Nothing is noted until a frame that drew the popup has been reported as shown by the
    // renderer. Clearing the state afterwards means the flag is set once.
    if (!m_pShownState || !m_DrawnFrame || !GetRenderer().HasShownFrame(*m_DrawnFrame)) {
        return;
    }
    m_pShownState->SetStateFlag(m_ShownFlag, true);
    m_pShownState = nullptr;
}

void TutorialPopup::ShowModal(zyn::ScreenManager & manager)
{
    // The tip stays marked as up until this method returns, however the loop ends.
    const TipUpMark up(m_pShownState.Get(), m_ShownFlag);
    m_Modal = true;
    m_PassedPress.reset();
    manager.ShowPopupModal(*this, false, 0.0);
    m_Modal = false;
    // The press that closed the popup from outside is repeated, so it still reaches what lies
    // under the popup.
    if (m_PassedPress) {
        GetContext().GetWindow().GetMouseInput().RepeatMouseButtonDown(*m_PassedPress);
    }
}

void TutorialPopup::CalcScene()
{
    const zyn::ScriptWorkCharge charge(m_Maker);
    // Checked on each update as well as each render, so the flag is set as soon as the renderer
    // confirms the frame.
    NoteShown();
    if (m_pBinding && IsActive()) {
        Placement().SetPosition(TargetPoint(), zyn::e_ValueTerm::Term0);
    }
    MessageScreen::CalcScene();
}

void TutorialPopup::RenderScene()
{
    const zyn::ScriptWorkCharge charge(m_Maker);
    NoteShown();
    MessageScreen::RenderScene();
    // Stored after drawing; the next NoteShown asks whether this frame has been shown.
    m_DrawnFrame = GetRenderer().GetZPosition().frame;
}

void TutorialPopup::Recreate(zyn::ProgressInfo)
{
    const zyn::RefCounterPtr<TutorialPopup> replacement(new TutorialPopup(GetContext(), CloneScreenSettings()));
    // The replacement takes over the message, arrow, placement, binding, shown flag and drawn
    // frame, so it behaves as this popup would have.
    replacement->SetMessage(GetMessage(), GetClickFlags());
    replacement->EnableArrow(m_Direction);
    const zyn::RectPlacement & placement = Placement();
    zyn::RectPlacement & target = replacement->Placement();
    target.SetCenter(placement.GetCenter());
    target.SetPositionOrigin(placement.GetPositionOrigin());
    target.SetTranslation(placement.GetTranslationTerm(zyn::e_ValueTerm::Term0), zyn::e_ValueTerm::Term0);
    target.SetPosition(placement.GetPositionTerm(zyn::e_ValueTerm::Term0), zyn::e_ValueTerm::Term0);
    replacement->m_pBinding = m_pBinding;
    replacement->m_Maker = m_Maker;
    replacement->m_BindingToken = m_BindingToken;
    replacement->m_TargetAnchor = m_TargetAnchor;
    replacement->m_pShownState = m_pShownState;
    replacement->m_ShownFlag = m_ShownFlag;
    replacement->m_DrawnFrame = m_DrawnFrame;
    zyn::RefCounterPtr<zyn::TCheckBox> dontShow;
    zyn::RefCounterPtr<zyn::TCheckBox> replacementDontShow;
    if (GetObjects().FindTypedObject("DontShow", dontShow) &&
        replacement->GetObjects().FindTypedObject("DontShow", replacementDontShow)) {
        // A checked "DontShow" box carries over, so recreating the popup does not lose the
        // player's choice.
        replacementDontShow->SetChecked(dontShow->IsChecked());
    }
    HandleRecreate(replacement.Get());
}

void TutorialPopup::OnInitScreenLoop(bool continued)
{
    MessageScreen::OnInitScreenLoop(continued);
    s_Showing = true;
    if (m_pBinding) {
        // The token from opening is kept so that closing can be reported to the same binding.
        m_BindingToken = m_pBinding->OnPopupOpened();
    }
}

void TutorialPopup::OnQuitScreenLoop()
{
    // Called once more so that a frame shown just before closing still counts.
    NoteShown();
    MessageScreen::OnQuitScreenLoop();
    if (m_pBinding) {
        m_pBinding->OnPopupClosed(m_BindingToken);
    }
    zyn::RefCounterPtr<zyn::TCheckBox> dontShow;
    if (GetObjects().FindTypedObject("DontShow", dontShow) && dontShow->IsChecked()) {
        // Turns tutorials off only when the popup's layout has a "DontShow" box and the box is
        // checked.
        GameExtraSettingsObserver::Instance().SetTutorialEnabled(false);
    }
    s_Showing = false;
}

void TutorialPopup::OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event)
{
    MessageScreen::OnMouseButtonDown(input, event);
    // Only a press outside the hit rectangle while the modal loop runs closes the tip; other
    // presses are left to the base screen alone.
    if (!m_Modal || !IsScreenLoopRunning() || HitTest(input.GetMousePosition())) {
        return;
    }
    m_PassedPress = event.GetButton();
    QuitScreenLoop(zyn::e_ModalResult::Cancel);
}

zyn::RectT<float> TutorialPopup::GetHitRect() const
{
    zyn::RectT<float> body = MessageScreen::GetHitRect();
    zyn::RefCounterPtr<zyn::SpriteBase> top;
    zyn::RefCounterPtr<zyn::SpriteBase> stem;
    GetBackground(top, stem);
    if (stem) {
        // The stem's height is taken off the bottom, but the bottom never goes above the top: body
        // 100..300 with a stem of 50 gives 100..250, with a stem of 250 gives 100..100.
        body.bottom = std::max(body.top, body.bottom - static_cast<float>(stem->GetHeight()));
    }
    return body;
}

void TutorialPopup::HandleInsideMouseClick(const zyn::MouseInputButtonEvent &)
{
    // A click inside the popup closes it with Ok.
    QuitScreenLoop(zyn::e_ModalResult::Ok);
}

} // namespace TarnelCore
