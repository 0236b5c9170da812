#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/screens/Gesture.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"
#include "game/flow/GameStateEventSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class SwipeGesture;
class TImage;
class TObject;
class TPackedImage;
class TParticleEmitter;
class TText;
} // namespace zyn

namespace TarnelCore {
class GameState;
class TutorialPopup;
} // namespace TarnelCore

namespace Brim {

// The choice of a box of levels ("project/Screens/ChooseBox"): the boxes side by side in one
// row that slides to the current box, a page dot per box, the star counters of the current box
// and the coin balance. Arrows, keys, dots and horizontal swipes browse; a click on an unlocked
// current box (on its opaque pixels when its picture has a mask), or Enter, answers "BoxSelect"
// with the box stored as the game state's current box; "Close" answers "Back".
//
// Locked boxes are dimmed to "InactiveAlpha" under a lock; under a locked box at rest an offer
// fades in, the unlock for coins ("Upgrade") or, for a gift box, the gift notice. A box
// unlocked since its last visit plays its unlock effects once the row rests on it, while its
// lock fades out. A slide, lock fade or offer fade time of 0 or less makes that change at once.
class BrimChooseBoxScreen : public zyn::TModalScreen,
                            public zyn::GestureEventSink,
                            public TarnelCore::GameStateEventSink {
public:
    BrimChooseBoxScreen(TarnelCore::TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager,
                        TarnelCore::GameState * state, zyn::ProgressInfo progress);
    ~BrimChooseBoxScreen() override;

    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;
    void Recreate(zyn::ProgressInfo progress) override;
    void CalcScene() override;
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnButtonClick(zyn::TButton & button) override;
    void OnGesture(zyn::Gesture & gesture, const zyn::GestureEvent & event) override;
    void OnCoinBalanceChanged(TarnelCore::GameState & state, TarnelCore::CoinChange & change) override;

    // The box index clamped to the row; instant jumps there, otherwise the row slides.
    void SelectBox(int index, bool instant);
    void SlideBy(int delta);
    void UpdateCoinsBalance();
    // Makes the next frame rebuild the locks.
    void RequestLocksRefresh() { m_RefreshLocks = true; }

    // Rebuilds the locks and pending unlock effects from the boxes' unlock state.
    void RefreshLocks();
    void UpdateUnlockEffects(float dt);
    void UpdateUnlockOffer(float dt);
    void UpdateUnlockCaption();
    // The screen's one-time tutorial, "tutorial_boxesfull", while tutorials are on and none
    // must wait.
    void ShowBoxesTutorial();
    void OnUnlockForCoinsClick();
    // Asks for a debug word and runs it.
    void RunDebugWord();
    // Runs a debug word as RunDebugWord does once it has one.
    void ExecuteDebugWord(const std::string & word);

    int GetCurrentBox() const { return m_Current; }
    bool IsSliding() const { return m_Sliding; }
    float GetSlideSpeed() const { return m_SlideSpeed; }
    const std::vector<zyn::RefCounterPtr<zyn::TPackedImage>> & GetBoxImages() const { return m_BoxImages; }
    const std::vector<zyn::RefCounterPtr<zyn::TImage>> & GetDots() const { return m_Dots; }
    const std::vector<zyn::RefCounterPtr<zyn::TText>> & GetCaptions() const { return m_Captions; }
    // Null where a box shows no lock, or no pending effect.
    zyn::TPackedImage * GetLock(int box) const;
    zyn::TParticleEmitter * GetFirstEffect(int box) const;
    zyn::TParticleEmitter * GetSecondEffect(int box) const;

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnScreenShow() override;

private:
    void FindObjects();
    void ReadProperties();
    void BuildBoxRow();
    void SizeMissingPictures();
    // Where the box is drawn: its placement, or the picture's size for a missing picture.
    zyn::RectT<float> DrawnRect(const zyn::TPackedImage & box) const;
    void HandleClick(const zyn::PointT<int> & point);
    bool HitsCurrentBox(const zyn::PointT<float> & world) const;
    void AdvanceSlide(float dt);
    void UpdateStarCounters();
    void UpdateCaptions();
    void CheckGiftBoxes();
    void ClearLocks();
    void AddPendingUnlock(int box);
    void FinishUnlock(int box);
    void FadeOffer(zyn::TObject * object, bool in, float dt) const;
    int GetBoxCount() const;
    bool HasBox(int index) const { return index >= 0 && index < GetBoxCount(); }
    bool IsGiftBox(const std::string & name) const;
    bool IsNoOfferBox(const std::string & name) const;
    void SetBoxTranslation(float x) const;
    float GetRowTranslation() const;

    zyn::RefCounterPtr<TarnelCore::GameState> m_pState;
    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    zyn::ScreenRefCounterPtr<TarnelCore::TutorialPopup> m_pTutorialTemplate;
    std::vector<zyn::RefCounterPtr<zyn::TPackedImage>> m_BoxImages;
    std::vector<zyn::RefCounterPtr<zyn::TImage>> m_Dots;
    std::vector<zyn::RefCounterPtr<zyn::TText>> m_Captions;

    zyn::RefCounterPtr<zyn::TText> m_pNumbersGold;
    zyn::RefCounterPtr<zyn::TText> m_pNumbersGreen;
    zyn::RefCounterPtr<zyn::TText> m_pStarsTotal;
    zyn::RefCounterPtr<zyn::TPackedImage> m_pLock;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pRemoveBoxLock;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pRemoveBoxLock2;
    zyn::RefCounterPtr<zyn::TButton> m_pUnlockButton;
    zyn::RefCounterPtr<zyn::TText> m_pUnlockText;
    zyn::RefCounterPtr<zyn::TText> m_pUnlockGift;
    zyn::RefCounterPtr<zyn::TPackedImage> m_pGiftDisplay;
    zyn::RefCounterPtr<zyn::TButton> m_pBuyTools;
    zyn::RefCounterPtr<zyn::TPackedImage> m_pDisplayCoins;
    zyn::RefCounterPtr<zyn::TText> m_pCoinsBalance;
    zyn::RefCounterPtr<zyn::TImage> m_pActiveDot;
    zyn::RefCounterPtr<zyn::TButton> m_pBrowseLeft;
    zyn::RefCounterPtr<zyn::TButton> m_pBrowseRight;

    std::vector<zyn::RefCounterPtr<zyn::TPackedImage>> m_Locks;
    std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> m_FirstEffects;
    std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> m_SecondEffects;

    float m_BoxDistance = 650.0f;
    // The size of the row's pictures, taken by the placeholder of a missing one; zero when no
    // box has its picture.
    zyn::PointT<float> m_PictureSize;
    float m_DotsDistance = 20.0f;
    float m_InactiveAlpha = 0.6f;
    float m_LockFadeTime = 1.0f;
    float m_OfferFadeTime = 0.05f;
    float m_SlideTime = 1.0f;
    float m_SlideSpeed = 0.0f;
    bool m_Sliding = false;
    bool m_RefreshLocks = false;
    std::int32_t m_Current = 0;
    zyn::RefCounterPtr<zyn::SwipeGesture> m_pSwipe;
    std::vector<std::string> m_NoOfferBoxes;
    std::vector<std::string> m_GiftBoxes;
};

} // namespace Brim
