#pragma once

#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/screens/Gesture.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"
#include "frontend/ThumbRecord.h"
#include "game/flow/GameStateEventSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
class ScreenManager;
class SwipeGesture;
class TCheckBox;
class TObject;
class TObjectBase;
class TObjectList;
class TPackedImage;
class TSlider;
class TSpriteBase;
class TText;
class WorldProjection;
} // namespace zyn

namespace TarnelCore {
class GameState;
class Location;
class TutorialPopup;
} // namespace TarnelCore

namespace Brim {

// The choice of a level of the current box ("project/Screens/ChooseLevel"): the levels as
// pages of thumbnails over a picture of the box, each with its gold (word list) and green
// (picture list) stars, a lock over a locked level. Arrows and horizontal swipes page; a
// click on an unlocked level stores it and the mode as the game state's current location and
// task type and answers "Play"; "Close" stores the mode and answers "Back".
//
// The search mode is chosen with a two-position slider or two check boxes; the stars of the
// chosen mode are the active ones. The screen offers its tutorials and takes debug words.
class BrimChooseLevelScreen : public zyn::TModalScreen,
                              public zyn::GestureEventSink,
                              public zyn::PlayerManagerEventSink,
                              public TarnelCore::GameStateEventSink {
public:
    static constexpr std::int32_t c_WordListMode = 0;
    static constexpr std::int32_t c_PictureListMode = 2;

    BrimChooseLevelScreen(TarnelCore::TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager,
                          TarnelCore::GameState * state, zyn::ProgressInfo progress);
    ~BrimChooseLevelScreen() override;

    // Brings the screen up to date for the game state's current box; the levels are loaded
    // again only when the box changed.
    void Update(zyn::ProgressInfo progress);

    void OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key) override;
    void Recreate(zyn::ProgressInfo progress) override;
    void CalcScene() override;
    // The level thumbnails are drawn right after the object that marks their place.
    void RenderObjects() override;
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnButtonClick(zyn::TButton & button) override;
    void OnCheckBoxWantChange(zyn::TCheckBox & box, bool * allow) override;
    void OnCheckBoxChange(zyn::TCheckBox & box) override;
    void OnSliderValueChange(zyn::TSlider & slider) override;
    void OnSliderStopDragging(zyn::TSlider & slider) override;
    void OnGesture(zyn::Gesture & gesture, const zyn::GestureEvent & event) override;
    void OnActivePlayerChanged(zyn::PlayerManager & players, zyn::RefCounterPtr<zyn::Player> previous) override;
    void OnCoinBalanceChanged(TarnelCore::GameState & state, TarnelCore::CoinChange & change) override;

    // Mode 0 word list, 2 picture list; the slider moves at once or travels there later.
    void SetMode(std::int32_t mode, bool atOnce);
    // Plays level i: stores it and the mode in the game state and answers "Play". A level
    // that cannot be played is reported and the screen stays.
    void StartLevel(std::size_t i);
    // Runs a debug word as the debug-word entry does once it has one.
    void ExecuteDebugWord(const std::string & word);
    // Reads the levels' stars and locks and the box's star counters again.
    void UpdateRecords();

    std::int32_t GetMode() const { return m_Mode; }
    const std::vector<ThumbRecord> & GetRecords() const { return m_Records; }
    const std::vector<zyn::RefCounterPtr<zyn::TImage>> & GetDots() const { return m_Dots; }
    zyn::TPackedImage * GetBackground() const { return m_pBackground.Get(); }
    const ThumbSamples & GetSamples() const { return m_Samples; }
    int GetPageCount() const { return m_PageCount; }
    int GetTargetPage() const { return m_TargetPage; }
    float GetPagePosition() const { return m_PagePosition; }
    // The part of the screen's world that the thumbnails are seen through.
    const zyn::RectT<float> & GetThumbWindow() const { return m_Window; }
    bool IsSliderSliding() const { return m_SliderSliding; }
    float GetTutorialCountdown() const { return m_TutorialCountdown; }

protected:
    void OnInitScreenLoop(bool continued) override;
    void OnScreenShow() override;

private:
    struct Tutorial;
    enum class e_TutorialTarget { None, Slider, Level };

    void FindObjects();
    void ReadProperties();
    void LoadSamples();
    void LoadBox(zyn::ProgressInfo progress);
    void LoadBackground();
    void BuildThumbnails(zyn::ProgressInfo progress);
    ThumbRecord MakeRecord(const std::string & level, int place);
    void BuildPageDots();
    void Refresh(zyn::ProgressInfo progress);
    void PlaceThumbnails() const;
    void MoveActiveDot() const;
    void TurnPage(int delta);
    void AdvancePages(float dt);
    void AdvanceSlider(float dt);
    void StepPictureMode(float dt);
    void SetUpModes();
    void UngrayModes() const;
    void HandleThumbClick(const zyn::PointT<int> & point);
    void RenderThumbnails() const;
    void ShowTutorial(const Tutorial & tutorial);
    // The thumbnail of the first unlocked level on the page shown, or null.
    zyn::TObject * FirstUnlockedThumbnail() const;
    void ShowSelectLevelTutorial();
    void ShowPictureModeUnlockedTutorial();
    void ShowChooseLevelTutorial();
    void OfferWaitingTutorials();
    void UpdateCoinsBalance();
    void RunDebugWord();
    bool IsBrowsePressed() const;

    zyn::RefCounterPtr<zyn::ScreenManager> m_pManager;
    // The levels of the box in box order, null for a level missing from the catalogue.
    std::vector<std::string> m_LevelNames;
    std::vector<zyn::RefCounterPtr<TarnelCore::Location>> m_Levels;
    zyn::RefCounterPtr<TarnelCore::GameState> m_pState;
    zyn::RefCounterPtr<zyn::TPackedImage> m_pBackground;

    zyn::RefCounterPtr<zyn::TButton> m_pBrowseLeft;
    zyn::RefCounterPtr<zyn::TButton> m_pBrowseRight;
    zyn::RefCounterPtr<zyn::TCheckBox> m_pWordMode;
    zyn::RefCounterPtr<zyn::TCheckBox> m_pPictureMode;
    zyn::RefCounterPtr<zyn::TText> m_pNumbersGold;
    zyn::RefCounterPtr<zyn::TText> m_pNumbersGreen;
    zyn::RefCounterPtr<zyn::TText> m_pStarsTotal;
    zyn::RefCounterPtr<zyn::TSlider> m_pSlider;
    zyn::RefCounterPtr<zyn::TImage> m_pPictureModeLock;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pPictureModeUnlock;
    zyn::RefCounterPtr<zyn::TButton> m_pLockedSlider;
    zyn::RefCounterPtr<zyn::TButton> m_pLockedPictureMode;
    zyn::RefCounterPtr<zyn::TImage> m_pActiveDot;
    zyn::RefCounterPtr<zyn::TImage> m_pDot;
    zyn::RefCounterPtr<zyn::TObjectBase> m_pThumbsInsertPos;
    zyn::RefCounterPtr<zyn::TButton> m_pBuyTools;
    zyn::RefCounterPtr<zyn::TSpriteBase> m_pDisplayCoins;
    zyn::RefCounterPtr<zyn::TText> m_pCoinsBalance;

    std::vector<zyn::RefCounterPtr<zyn::TImage>> m_Dots;
    zyn::RefCounterPtr<zyn::TObjectList> m_pSampleList;
    ThumbSamples m_Samples;
    std::vector<ThumbRecord> m_Records;
    std::int32_t m_Mode = -1;

    std::int32_t m_Columns = 1;
    std::int32_t m_Rows = 1;
    float m_XStep = 100.0f;
    float m_YStep = 100.0f;
    float m_DotOffset = 10.0f;
    float m_PageSlideRate = 2.0f;
    float m_SliderSlideRate = 2.0f;
    float m_StarStep = 10.0f;
    float m_TutorialPause = 20.0f;
    zyn::RectT<float> m_Window;

    bool m_SliderSliding = false;
    bool m_Updating = false;
    std::int32_t m_WordStars = 0;
    std::int32_t m_PictureStars = 0;
    std::int32_t m_MaxStars = 0;
    int m_PageCount = 0;
    int m_TargetPage = 0;
    float m_PagePosition = 0.0f;

    zyn::RefCounterPtr<zyn::WorldProjection> m_pThumbProjection;
    zyn::RefCounterPtr<zyn::SwipeGesture> m_pSwipe;
    zyn::ScreenRefCounterPtr<TarnelCore::TutorialPopup> m_pTutorialTemplate;
    std::string m_BoxName;
    float m_TutorialCountdown = 20.0f;
};

} // namespace Brim
