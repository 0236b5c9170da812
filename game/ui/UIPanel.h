#pragma once

#include "engine/graphics/pictures/ImageMask.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/tobjects/TObjectList.h"
#include "game/tools/GameToolPanel.h"
#include "game/ui/ScoreCalculator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zyn {
class ScreenManager;
class TImage;
class TPackedImage;
class TPanel;
class TParticleEmitter;
class TText;
class Tooltip;
} // namespace zyn

namespace TarnelCore {

class GameState;
class HOCollector;
class HOPanel;
class LocObject;
class ToolRow;
class TutorialPopup;

// The heads-up panel of the in-game interface during play, on the "UI" panel of the
// interface screen: the coin balance, the expert-time bar and its warning, the special-search
// line and its starred object, the frenzy bar, the three stars with their effects, the task
// board that hosts the search panels, the tools row (ToolRow) and the text of "Score".
//
// Required objects: the texts "Score", "CoinBalance", "SpecialSearch"; the panel "TaskBoard";
// the images "TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze",
// "SpecialSearchProgress", "FrenzyProgress" and the stars "StarFrenzyWordList",
// "StarSpecialWordList", "StarExpertWordList", "StarFrenzyPicture", "StarSpecialPicture",
// "StarExpertPicture"; the emitters "FrenzyMode", "FrenzyProgress", "SpecialSearch",
// "ExpertTimeEnds", "Star1", "Star2" and "Star3". The task board's objects go in front of its
// child "InsertPos". "Properties/HOMask" names a mask picture over the search panel's
// "Background": where the mask marks, the panel claims the pointer.
class UIPanel : public ScoreCalculator,
                public GameToolPanel,
                public zyn::MouseInputEventSink,
                public zyn::TouchInputEventSink {
public:
    static constexpr int c_StarCount = 3;

    // Throws when the "UI" panel, a required object or a tool sample is missing.
    // taskBoardObjects: the search panels' objects. tutorialTemplate may be null: no tutorials.
    UIPanel(zyn::TObjectList & objects, const zyn::TObjectList::Objects & taskBoardObjects, GameState & state,
            zyn::ScreenManager & manager, TutorialPopup * tutorialTemplate);
    ~UIPanel() override;
    UIPanel(const UIPanel &) = delete;
    UIPanel & operator=(const UIPanel &) = delete;

    // Once a frame while a location screen is attached; dt in seconds.
    void Update(float dt);
    // The search panel of the new collector (both may be null); resets the per-level state and
    // makes the starred object's line again, since Update runs only while a panel is current.
    void SetHOCollector(HOPanel * panel, HOCollector * collector);
    // Found and total of the current search panel.
    void GetScoreText(std::string & text) const override;

    void SetToolActive(const std::string & tool, bool active) override;
    void StartToolTrail(const std::string & tool) override;
    void SetTimeBarElementVisible(const std::string & element, bool visible) override;
    void OpenToolPopup(const std::string & tool);
    // Offered by the interface while no object has been found for a while.
    bool OfferMagnifierTutorial();

    // Drawn by the interface above everything else.
    zyn::Tooltip & GetTooltip() const { return *m_pTooltip; }
    zyn::TPanel & GetPanel() const { return *m_pPanel; }
    // Filled by the interface from GetScoreText.
    zyn::TText & GetScore() const { return *m_pScore; }
    ToolRow & GetToolRow() const { return *m_pTools; }

    void OnMouseHitTest(zyn::MouseInput & input, zyn::MouseHitTestInfo * info) override;
    void OnMouseLeave(zyn::MouseInput & input) override;
    void OnTouchHitTest(zyn::TouchInput & input, zyn::MouseHitTestInfo * info) override;
    // Whether the panel hides the location at the window point: its mask claims the point, or
    // the point lies on the panel or on one of its sub-panels (the task board).
    bool Covers(const zyn::PointT<int> & windowPoint) const;

private:
    using Stars = std::array<zyn::RefCounterPtr<zyn::TImage>, c_StarCount>;

    void FindObjects(const zyn::TObjectList & objects);
    static zyn::RefCounterPtr<zyn::TParticleEmitter> FindStoppedEmitter(const zyn::TObjectList & objects,
                                                                       const std::string & name);
    void FillTaskBoard(const zyn::TObjectList::Objects & taskBoardObjects);
    void LoadMask(const zyn::TObjectList::Objects & taskBoardObjects);
    void ClaimPointer(const zyn::PointT<int> & windowPoint, zyn::MouseHitTestInfo * info) const;

    float GetStarProgress(int index) const;
    bool IsStarAchieved(int index) const;
    // Null without a panel or without a special object.
    LocObject * GetSpecialObject() const;
    void UpdateExpertWarning();
    void UpdateTimeBars() const;
    void UpdateCoins() const;
    void UpdateSpecialSearchText() const;
    void UpdateStarredObject();
    bool IsSearching() const;
    void UpdateStars() const;
    void UpdateFrenzy();

    GameState & m_GameState;
    zyn::RefCounterPtr<zyn::TPanel> m_pPanel;
    zyn::RefCounterPtr<zyn::ImageMask> m_pMask;
    zyn::RefCounterPtr<zyn::TPackedImage> m_pMaskBackground;
    zyn::RefCounterPtr<zyn::TText> m_pScore;
    zyn::RefCounterPtr<zyn::TText> m_pCoinBalance;
    zyn::RefCounterPtr<zyn::TText> m_pSpecialSearch;
    zyn::RefCounterPtr<HOPanel> m_pCurrentPanel;
    zyn::RefCounterPtr<zyn::TPanel> m_pTaskBoard;
    std::array<zyn::RefCounterPtr<zyn::TImage>, 3> m_TimeBars;
    zyn::RefCounterPtr<zyn::TImage> m_pSpecialSearchProgress;
    zyn::RefCounterPtr<zyn::TImage> m_pFrenzyProgress;
    Stars m_WordListStars;
    Stars m_PictureStars;
    const Stars * m_pStars = nullptr;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pFrenzyModeEmitter;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pFrenzyEmitter;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pSpecialSearchEmitter;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pExpertTimeEmitter;
    std::array<zyn::RefCounterPtr<zyn::TParticleEmitter>, c_StarCount> m_StarEmitters;
    std::unique_ptr<zyn::Tooltip> m_pTooltip;
    std::unique_ptr<ToolRow> m_pTools;
    std::int32_t m_FrenzyCount = 0;
};

} // namespace TarnelCore
