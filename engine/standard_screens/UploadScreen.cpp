/*
 * Drives an upload through three panels, of which ShowPanel enables exactly one. EnterWaitState
 * aborts any earlier upload, then either waits for the Upload button or, when there is none,
 * begins at once. After the derived StartUpload, CalcScene polls IsUploadFinished each frame while
 * Wait shows, switching to Success on true or to Fail on an Exception. Meanwhile the ProgressDone
 * block bounces along the track. Close aborts before ending the loop.
 */
#include "engine/standard_screens/UploadScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"

namespace zyn::impl {

UploadScreen::UploadScreen(const XmlPath & settingsPath, ScreenManager & manager, ProgressInfo progress)
    : TModalScreen(manager.GetContext(), progress, TScreenSettings(settingsPath, e_TScreenType::Screen, nullptr)),
      m_Manager(manager)
{
    const TObjectList & objects = GetObjects();
    // Only Upload and ProgressEmpty are null-checked later; the other objects found here are used
    // without checks.
    objects.GetTypedObject("Wait", m_pWait);
    objects.GetTypedObject("Fail", m_pFail);
    objects.GetTypedObject("Success", m_pSuccess);
    const TObjectList & wait = m_pWait->GetObjects();
    wait.GetTypedObject("Upload", m_pUpload, false);
    wait.GetTypedObject("ProgressEmpty", m_pProgressEmpty, false);
    wait.GetTypedObject("ProgressDone", m_pProgressDone);
    const TObjectList & fail = m_pFail->GetObjects();
    fail.GetTypedObject("Reason", m_pReason);
    fail.GetTypedObject("UseWeb", m_pUseWeb);
    fail.GetTypedObject("SendMail", m_pSendMail);
    // The reason is the failure's text, whatever the language.
    m_pReason->SetDetachedFromXml(true);
}

UploadScreen::~UploadScreen() = default;

void UploadScreen::OnActivate()
{
    TModalScreen::OnActivate();
    EnterWaitState();
}

void UploadScreen::EnterWaitState()
{
    // An earlier upload, failed or running, would otherwise be polled again while the
    // screen waits for the player.
    AbortUpload();
    ShowPanel(*m_pWait);
    // The bar stays hidden until an upload begins, and it restarts from the left end moving right.
    if (m_pProgressEmpty) {
        m_pProgressEmpty->SetEnabled(false);
    }
    m_pProgressDone->SetEnabled(false);
    PlaceProgressBarLeft();
    // With a button the player starts the upload; the button is made clickable again after the
    // grey of a previous try.
    if (m_pUpload) {
        m_pUpload->SetGrayed(false);
        return;
    }
    BeginUpload();
}

void UploadScreen::BeginUpload()
{
    if (m_pUpload) {
        m_pUpload->SetGrayed(true);
    }
    if (m_pProgressEmpty) {
        m_pProgressEmpty->SetEnabled(true);
    }
    m_pProgressDone->SetEnabled(true);
    // A StartUpload that throws shows the Fail panel with its message instead of letting the
    // exception escape.
    try {
        StartUpload();
    } catch (const Exception & error) {
        EnterFailState(error.GetErrorMessage());
    }
}

void UploadScreen::EnterFailState(const std::string & reason)
{
    ShowPanel(*m_pFail);
    m_pReason->GetText().SetText(reason, false);
    m_pUseWeb->SetGrayed(!CanUseWeb());
    m_pSendMail->SetGrayed(!CanSendMail());
}

void UploadScreen::EnterSuccessState()
{
    ShowPanel(*m_pSuccess);
}

void UploadScreen::ShowPanel(const TPanel & panel)
{
    for (TPanel * each : {m_pWait.Get(), m_pFail.Get(), m_pSuccess.Get()}) {
        each->SetEnabled(each == &panel);
    }
}

void UploadScreen::CalcScene()
{
    // Polling stops as soon as another panel shows, so IsUploadFinished is not called after
    // Success or Fail.
    if (m_pWait->IsEnabled() && IsUploading()) {
        MoveProgressBar(GetClock().GetTimeDelta());
        try {
            if (IsUploadFinished()) {
                EnterSuccessState();
            }
        } catch (const Exception & error) {
            EnterFailState(error.GetErrorMessage());
        }
    }
    TModalScreen::CalcScene();
}

// Moves by m_Velocity * dt, about 1.04 units at 65 units a second and 60 frames. Past the track's
// right end minus the margin, the block is pulled back to that limit and turns left. The
// rectangles are read again so the left check sees the corrected position.
void UploadScreen::MoveProgressBar(float dt)
{
    ShiftProgressBar(m_Velocity * dt);
    RectT<float> done;
    RectT<float> track;
    GetProgressRects(done, track);
    if (m_Velocity > 0.0f && track.right - c_ProgressMargin < done.right) {
        ShiftProgressBar(track.right - c_ProgressMargin - done.right);
        m_Velocity = -c_ProgressSpeed;
        GetProgressRects(done, track);
    }
    if (m_Velocity < 0.0f && track.left + c_ProgressMargin > done.left) {
        PlaceProgressBarLeft();
    }
}

void UploadScreen::PlaceProgressBarLeft()
{
    RectT<float> done;
    RectT<float> track;
    GetProgressRects(done, track);
    // Puts done.left at track.left plus the margin: track.left 100 and done.left 140 give dx =
    // -35.
    ShiftProgressBar(track.left - done.left + c_ProgressMargin);
    m_Velocity = c_ProgressSpeed;
}

void UploadScreen::ShiftProgressBar(float dx) const
{
    RectPlacement & placement = m_pProgressDone->GetGraphic()->Placement();
    placement.SetPositionX(placement.GetPositionTerm(e_ValueTerm::Term0).x + dx, e_ValueTerm::Term0);
}

void UploadScreen::GetProgressRects(RectT<float> & done, RectT<float> & track) const
{
    done = m_pProgressDone->GetGraphic()->GetPlacementRect(true);
    track = m_pProgressEmpty ? m_pProgressEmpty->GetGraphic()->GetPlacementRect(true) : done;
}

void UploadScreen::OnKeyDown(KeyboardInput &, e_Key key)
{
    if (key == e_Key::Escape) {
        Close();
        return;
    }
    if (key != e_Key::VirtualReturn) {
        return;
    }
    // Return acts on whichever panel shows: retry after a failure, close after success, otherwise
    // start as the Upload button would.
    if (m_pFail->IsEnabled()) {
        EnterWaitState();
    } else if (m_pSuccess->IsEnabled()) {
        Close();
    } else if (m_pUpload && m_pUpload->IsEnabled() && !m_pUpload->IsGrayed()) {
        // As a click would: a grey button does not start the running upload again.
        BeginUpload();
    }
}

void UploadScreen::OnButtonClick(TButton & button)
{
    const std::string name = button.GetObjectName();
    if (name == "OK" || name == "Cancel") {
        Close();
    } else if (name == "TryAgain") {
        EnterWaitState();
    } else if (name == "UseWeb") {
        RunFallback(&UploadScreen::UseWeb);
    } else if (name == "SendMail") {
        RunFallback(&UploadScreen::SendByMail);
    } else if (name == "Upload") {
        BeginUpload();
    } else if (name == "Fail") {
        EnterFailState("Just a test");
    } else if (name == "Success") {
        EnterSuccessState();
    }
}

void UploadScreen::RunFallback(void (UploadScreen::*fallback)())
{
    try {
        (this->*fallback)();
    } catch (const Exception & error) {
        m_Manager.ShowErrorMessage(error.GetErrorMessage());
    }
}

// Any click outside the screen closes it and aborts a running upload.
void UploadScreen::HandleOutsideMouseClick(const MouseInputButtonEvent &)
{
    Close();
}

void UploadScreen::Close()
{
    // Aborting first means no upload keeps running after the screen leaves its loop.
    AbortUpload();
    QuitScreenLoop(ModalResult());
}

} // namespace zyn::impl
