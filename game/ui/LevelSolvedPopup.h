#pragma once

#include "engine/runtime/Color.h"
#include "engine/screens/TModalScreen.h"

#include <array>
#include <cstdint>
#include <string>

namespace zyn {
class CadiSound;
class TButton;
class TImage;
class TParticleEmitter;
class TText;
} // namespace zyn

namespace TarnelCore {

class GameState;

// The modal popup of a solved level: which stars were won, how much time was left, and the
// score counted up bonus by bonus (star, objects, time, achievements) into the final score,
// with counting sounds. Its buttons end it with their names, which the level flow reads.
//
// Required objects: the texts "Bonus", "FinalScore", "BonusValue", "FinalScoreValue" and the
// image "TimeProgressBarFull". Optional: per star index i of 1 to 3 the text "Star" i, the
// images "StarPicture" i and "StarWordList" i and the emitters "GreenStar" i and "GoldStar" i,
// the emitter "LevelSolvedFirework" and the button "NextLevel". "Properties" may hold
// "TimeForBonusCountDown" (3 seconds for the whole total) and "NotWonColor" (ARGB, opaque blue).
class LevelSolvedPopup : public zyn::TModalScreen {
public:
    static constexpr int c_StarCount = 3;
    static constexpr int c_PhaseCount = 4;

    // Throws when a required object is missing.
    LevelSolvedPopup(zyn::GameContext & context, GameState & state, const zyn::TScreenSettings & settings,
                     zyn::ProgressInfo progress);
    ~LevelSolvedPopup() override;

    // Counts on while a bonus is left, else shows the final score.
    void CalcScene() override;

    // Null without one; the interface grays it when no next level is open.
    zyn::TButton * GetNextLevelButton() const { return m_pNextLevel.Get(); }
    std::int32_t GetDisplayedScore() const { return m_DisplayedScore; }
    // -1 once counting is over.
    std::int32_t GetBonusToCount() const { return m_BonusToCount; }
    // 0 star, 1 objects, 2 time, 3 achievements bonus.
    int GetPhase() const { return m_Phase; }

protected:
    // Shows the current level's result afresh and starts counting from 0.
    void OnInitScreenLoop(bool continued) override;
    void OnQuitScreenLoop() override;

private:
    struct Star {
        zyn::RefCounterPtr<zyn::TText> text;
        zyn::RefCounterPtr<zyn::TImage> picture;
        zyn::RefCounterPtr<zyn::TParticleEmitter> greenStar;
        zyn::RefCounterPtr<zyn::TParticleEmitter> goldStar;
        zyn::RefCounterPtr<zyn::TImage> wordList;
    };

    void FindObjects();
    void ShowStar(const Star & star, bool won, bool wordList) const;
    // The first phase from `first` on whose bonus is above 0; counting ends when none is left.
    void StartPhase(int first);
    std::int32_t NextStep(float dt);
    void FinishCounting();
    // The share of the time bar that stays lit: share of the time left of the time limit.
    float TimeFraction(float share) const;
    void ClipTimeBar(float fraction) const;

    zyn::RefCounterPtr<GameState> m_pState;
    std::int32_t m_DisplayedScore = 0;
    std::int32_t m_BonusToCount = -1;
    std::int32_t m_Total = 0;
    int m_Phase = 0;
    // The part of a point counted but not yet shown, so that the total takes the count-down
    // time whatever the frame rate.
    double m_Carry = 0.0;
    std::array<std::int32_t, c_PhaseCount> m_Bonuses{};
    std::int32_t m_TimeLeft = 0;
    std::int32_t m_TimeLimit = 0;

    zyn::RefCounterPtr<zyn::TText> m_pBonus;
    zyn::RefCounterPtr<zyn::TText> m_pFinalScore;
    zyn::RefCounterPtr<zyn::TText> m_pBonusValue;
    zyn::RefCounterPtr<zyn::TText> m_pFinalScoreValue;
    std::array<Star, c_StarCount> m_Stars;
    zyn::RefCounterPtr<zyn::TImage> m_pTimeBar;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pFirework;
    zyn::RefCounterPtr<zyn::TButton> m_pNextLevel;
    std::string m_BonusTextId;
    zyn::RefCounterPtr<zyn::CadiSound> m_pCountSound;
    zyn::RefCounterPtr<zyn::CadiSound> m_pFinalSound;
    float m_CountDownTime = 3.0f;
    zyn::Color m_NotWonColor;
    zyn::Color m_WonColor;
};

} // namespace TarnelCore
