#pragma once

#include "engine/runtime/XmlPath.h"
#include "engine/screens/TModalScreen.h"

#include <string>

namespace zyn {

class ScreenManager;
class TImage;
class TPanel;
class TText;

namespace impl {

// A screen that uploads something and shows how it went, in one of three panels of its
// description: "Wait" (with the optional button "Upload", the optional track "ProgressEmpty"
// and the block "ProgressDone" that moves to and fro while the upload runs), "Fail" (the
// failure text "Reason" and the fallback buttons "UseWeb" and "SendMail") and "Success".
// Without an Upload button the upload starts as soon as the screen is activated. Its loop
// ends with cancel. Derived classes supply the upload itself and the two fallbacks.
class UploadScreen : public TModalScreen {
public:
    UploadScreen(const XmlPath & settingsPath, ScreenManager & manager, ProgressInfo progress);
    ~UploadScreen() override;

    virtual void StartUpload() = 0;
    // Advances the upload: true once it has finished well, false while it runs; throws
    // Exception when it failed.
    virtual bool IsUploadFinished() = 0;
    virtual void AbortUpload() = 0;
    virtual bool IsUploading() const = 0;
    virtual bool CanUseWeb() const = 0;
    virtual void UseWeb() = 0;
    virtual bool CanSendMail() const = 0;
    virtual void SendByMail() = 0;

    void OnKeyDown(KeyboardInput & input, e_Key key) override;
    // Moves the progress bar and advances the upload while the Wait panel shows it.
    void CalcScene() override;
    void HandleOutsideMouseClick(const MouseInputButtonEvent & event) override;
    void OnButtonClick(TButton & button) override;

    static constexpr float c_ProgressMargin = 5.0f;
    // World units a second.
    static constexpr float c_ProgressSpeed = 65.0f;

protected:
    // Every activation waits again, also the one after an error message over the screen.
    void OnActivate() override;
    ScreenManager & GetManager() const { return m_Manager; }

private:
    void EnterWaitState();
    void BeginUpload();
    void EnterFailState(const std::string & reason);
    void EnterSuccessState();
    void ShowPanel(const TPanel & panel);
    // A fallback's failure is shown over the screen.
    void RunFallback(void (UploadScreen::*fallback)());
    void Close();

    void MoveProgressBar(float dt);
    void ShiftProgressBar(float dx) const;
    // The on-screen rectangles of the block and of the track (the block's when there is none).
    void GetProgressRects(RectT<float> & done, RectT<float> & track) const;
    void PlaceProgressBarLeft();

    ScreenManager & m_Manager;
    RefCounterPtr<TPanel> m_pWait;
    RefCounterPtr<TPanel> m_pFail;
    RefCounterPtr<TPanel> m_pSuccess;
    RefCounterPtr<TButton> m_pUpload;
    RefCounterPtr<TImage> m_pProgressEmpty;
    RefCounterPtr<TImage> m_pProgressDone;
    RefCounterPtr<TText> m_pReason;
    RefCounterPtr<TButton> m_pUseWeb;
    RefCounterPtr<TButton> m_pSendMail;
    // Signed: positive moves right.
    float m_Velocity = c_ProgressSpeed;
};

} // namespace impl
} // namespace zyn
