/*
 * Shows the result of a solved level and counts its bonuses into a final score over a set time.
 * The constructor looks up the screen objects and reads the count-down time and the colors.
 * OnInitScreenLoop reads the current level's result, sets the stars and the time bar, and starts
 * the first phase that has a positive bonus. CalcScene runs once per frame and moves one step from
 * the current bonus into the displayed score, advancing phases through StartPhase until
 * m_BonusToCount is -1. After that, FinishCounting swaps the bonus texts for the final score. Cues
 * start only while the screen loop runs.
 */
#include "game/ui/LevelSolvedPopup.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/TextFormat.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/CountSum.h"
#include "engine/runtime/Exception.h"
#include "engine/sound/CadiSound.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/ui/ArgbColor.h"
#include "game/ui/PlayCue.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

const std::uint32_t c_DefaultNotWonColor = 0xFF0000FFu;
// Indexed by phase, so the order must match m_Bonuses: star, objects, time, achievements.
// StartPhase appends each suffix to the bonus text id.
const char * const c_PhaseSuffixes[LevelSolvedPopup::c_PhaseCount] = {"/StarBonus", "/ObjectsBonus", "/TimeBonus",
                                                                      "/AchievementsBonus"};

// The text of a text id (its first element names the text resource), when the resources hold it.
bool FindTextOfTextId(const std::string & textId, std::string & out)
{
    const zyn::XmlPath path(textId);
    bool found = false;
    // A lookup that throws counts as not found, so ShowStar then leaves the star text as it was.
    try {
        out = zyn::GetResourceText(path.RootElement(), path.SubPath(1).String(), &found);
    } catch (const zyn::Exception &) {
        return false;
    }
    return found;
}

void ShowText(zyn::TText & object, const std::string & text)
{
    // Skips SetText when the string is unchanged, which is often the case for the per-frame
    // ShowNumber calls from CalcScene.
    if (object.GetText().GetText() != text) {
        object.GetText().SetText(text, false);
    }
}

void ShowNumber(zyn::TText & object, std::int32_t value)
{
    ShowText(object, zyn::IntToStringWithThousandsSeparator(value));
}

template <class T>
void ShowIfPresent(const zyn::RefCounterPtr<T> & object, bool shown)
{
    if (object) {
        object->SetEnabled(shown);
    }
}

std::int32_t SumOf(const std::array<std::int32_t, LevelSolvedPopup::c_PhaseCount> & bonuses)
{
    std::int32_t sum = 0;
    for (const std::int32_t bonus : bonuses) {
        // Adds through zyn::CountSum, the helper CalcScene also uses for the displayed score, so
        // the total and the displayed score are summed alike.
        sum = zyn::CountSum(sum, bonus);
    }
    return sum;
}

} // namespace

LevelSolvedPopup::LevelSolvedPopup(zyn::GameContext & context, GameState & state, const zyn::TScreenSettings & settings,
                                   zyn::ProgressInfo progress)
    : TModalScreen(context, progress, settings), m_pState(&state)
{
    FindObjects();
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // Falls back to 3.0 seconds when the setting is absent. This is the time for the whole total,
    // not for each bonus, because NextStep scales its rate by m_Total.
    m_CountDownTime = properties->GetFloat("TimeForBonusCountDown", 3.0f);
    m_NotWonColor = ColorFromArgb(ReadArgbSetting(*properties, "NotWonColor", c_DefaultNotWonColor));
    // The won color is taken from the first star text as laid out, before any ShowStar recolors
    // it. Without a first star text, white is used.
    const zyn::TText * firstStar = m_Stars[0].text.Get();
    m_WonColor = firstStar ? firstStar->GetText().GetColor() : zyn::Color::White();
}

LevelSolvedPopup::~LevelSolvedPopup() = default;

void LevelSolvedPopup::FindObjects()
{
    const zyn::TObjectList & objects = GetObjects();
    objects.GetTypedObject("Bonus", m_pBonus);
    objects.GetTypedObject("FinalScore", m_pFinalScore);
    objects.GetTypedObject("BonusValue", m_pBonusValue);
    objects.GetTypedObject("FinalScoreValue", m_pFinalScoreValue);
    for (int i = 0; i < c_StarCount; ++i) {
        const std::string index = std::to_string(i + 1);
        Star & star = m_Stars[i];
        objects.FindTypedObject("Star" + index, star.text);
        objects.FindTypedObject("StarPicture" + index, star.picture);
        objects.FindTypedObject("GreenStar" + index, star.greenStar);
        objects.FindTypedObject("GoldStar" + index, star.goldStar);
        objects.FindTypedObject("StarWordList" + index, star.wordList);
    }
    objects.GetTypedObject("TimeProgressBarFull", m_pTimeBar);
    objects.FindTypedObject("LevelSolvedFirework", m_pFirework);
    objects.FindTypedObject("NextLevel", m_pNextLevel);
}

void LevelSolvedPopup::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    const LevelGameState & result = m_pState->GetCurrentLocation().GetGameState().GetCurrentLevelGameState();
    // The order must match c_PhaseSuffixes and the phase numbers; index 2 is the time bonus, which
    // drives the time bar.
    m_Bonuses = {result.starScore, result.objectScore, result.timeScore, result.achievementScore};
    m_TimeLeft = result.timeLeft;
    m_TimeLimit = result.timeLimit;
    // Task type 0 selects the word-list images and gold emitters in ShowStar; any other type
    // selects the pictures and green emitters.
    const bool wordList = m_pState->GetCurrentTaskType() == 0;
    if (m_pFirework) {
        m_pFirework->Reset();
    }
    for (int i = 0; i < c_StarCount; ++i) {
        ShowStar(m_Stars[i], result.starReached[i], wordList);
    }
    // The bar starts at the full share of time left, e.g. 30 of 120 seconds left lights a quarter,
    // and shrinks during the time phase.
    ClipTimeBar(TimeFraction(1.0f));

    m_pFinalScore->SetEnabled(false);
    m_DisplayedScore = 0;
    // m_Total and m_Carry are reset together, so NextStep's rate is this showing's total per
    // count-down time.
    m_Total = SumOf(m_Bonuses);
    m_Carry = 0.0;
    m_pBonus->SetEnabled(true);
    m_pBonusValue->SetEnabled(true);
    // The base id is read from the object's node, so StartPhase appends each suffix to the same
    // base on every showing.
    m_BonusTextId = m_pBonus->GetObjectNode().GetString("TextId", std::string());
    // If every bonus is 0, StartPhase sets m_BonusToCount to -1 and the first CalcScene goes
    // straight to FinishCounting.
    StartPhase(0);
    ShowNumber(*m_pFinalScoreValue, m_DisplayedScore);
    PlayCue(GetContext(), "points_display");
}

void LevelSolvedPopup::ShowStar(const Star & star, bool won, bool wordList) const
{
    // A won star enables either its word-list image or its picture, and a lost star enables
    // neither. The emitters are reset before their visibility is set.
    ShowIfPresent(star.wordList, wordList && won);
    ShowIfPresent(star.picture, !wordList && won);
    for (const auto & emitter : {star.goldStar, star.greenStar}) {
        if (emitter) {
            emitter->Reset();
        }
    }
    ShowIfPresent(star.goldStar, wordList && won);
    ShowIfPresent(star.greenStar, !wordList && won);
    if (!star.text) {
        return;
    }
    // The object's own id is read afresh each time, so the suffix never adds up.
    std::string text;
    // E.g. a text id "Popup/Star1" is looked up as "Popup/Star1Won" or "Popup/Star1NotWon". A
    // missing text leaves both the text and its color unchanged.
    if (!FindTextOfTextId(star.text->GetTextId() + (won ? "Won" : "NotWon"), text)) {
        return;
    }
    ShowText(*star.text, text);
    zyn::Text & graphic = star.text->GetText();
    graphic.SetColor(won ? m_WonColor : m_NotWonColor, graphic.GetColorMode());
}

void LevelSolvedPopup::StartPhase(int first)
{
    for (int phase = first; phase < c_PhaseCount; ++phase) {
        // A phase whose bonus is 0 or less is skipped; e.g. bonuses {100, 0, 50, 0} count phase 0,
        // then phase 2, then end.
        if (m_Bonuses[phase] > 0) {
            m_Phase = phase;
            m_BonusToCount = m_Bonuses[phase];
            m_pBonus->SetTextId(m_BonusTextId + c_PhaseSuffixes[phase], nullptr);
            return;
        }
    }
    m_BonusToCount = -1;
}

float LevelSolvedPopup::TimeFraction(float share) const
{
    // Without a time limit there is no time to show.
    if (m_TimeLimit <= 0) {
        return 0.0f;
    }
    // E.g. share 0.5 with 60 of 120 seconds left gives 0.25. The clamp keeps a time left above the
    // limit or below 0 within 0 to 1.
    return std::clamp(share * static_cast<float>(m_TimeLeft) / static_cast<float>(m_TimeLimit), 0.0f, 1.0f);
}

void LevelSolvedPopup::ClipTimeBar(float fraction) const
{
    zyn::Sprite & sprite = *m_pTimeBar->GetSprite();
    // The cast truncates toward zero, so a fraction of 0.25 on a 201-pixel sprite keeps 50 pixels
    // lit from the left edge.
    const int width = static_cast<int>(static_cast<float>(sprite.GetWidth()) * fraction);
    sprite.SetClipRect(zyn::RectT<int>(0, 0, width, sprite.GetHeight()));
}

void LevelSolvedPopup::CalcScene()
{
    TModalScreen::CalcScene();
    // Once counting is over, FinishCounting is called on every frame; a set m_pFinalSound keeps it
    // from starting the final cue again.
    if (m_BonusToCount < 1) {
        FinishCounting();
        return;
    }
    const std::int32_t step = NextStep(GetClock().GetTimeDelta());
    m_DisplayedScore = zyn::CountSum(m_DisplayedScore, step);
    m_BonusToCount -= step;
    // During the time phase the bar follows the remaining time bonus; e.g. with a time bonus of
    // 400 and 100 left, the bar shows a quarter of the time-left fraction.
    if (m_Phase == 2) {
        ClipTimeBar(TimeFraction(static_cast<float>(m_BonusToCount) / static_cast<float>(m_Bonuses[2])));
    }
    ShowNumber(*m_pBonusValue, m_BonusToCount);
    ShowNumber(*m_pFinalScoreValue, m_DisplayedScore);
    // A new count cue starts only after the previous one has finished, so the cues follow one
    // another without overlapping.
    if ((!m_pCountSound || m_pCountSound->IsFinished()) && IsScreenLoopRunning()) {
        m_pCountSound = PlayCue(GetContext(), "points_count");
    }
    // NextStep never returns more than m_BonusToCount, so the bonus reaches exactly 0 and never
    // goes below it.
    if (m_BonusToCount == 0) {
        StartPhase(m_Phase + 1);
    }
}

std::int32_t LevelSolvedPopup::NextStep(float dt)
{
    // A count-down time of 0 or less counts each bonus at once.
    if (m_CountDownTime <= 0.0f) {
        return m_BonusToCount;
    }
    // The rate is m_Total / m_CountDownTime points per second, so all phases together take the
    // count-down time; e.g. a total of 3000 over 3 s with dt 0.016 adds 16 points to the carry.
    m_Carry += static_cast<double>(m_Total) * dt / m_CountDownTime;
    const std::int32_t step =
        m_Carry >= m_BonusToCount ? m_BonusToCount : std::max<std::int32_t>(1, static_cast<std::int32_t>(m_Carry));
    // Only the counted step leaves the carry, so its fraction carries over to later frames. The
    // floor at 0 drops the debt that arises when the minimum step of 1 exceeds the carry.
    m_Carry = std::max(0.0, m_Carry - step);
    return step;
}

void LevelSolvedPopup::FinishCounting()
{
    m_pBonus->SetEnabled(false);
    m_pBonusValue->SetEnabled(false);
    m_pFinalScore->SetEnabled(true);
    if (m_pCountSound) {
        m_pCountSound->Stop(false);
        // Dropping the pointer means no finished-state test is made on the stopped cue afterwards.
        m_pCountSound.Reset();
    }
    if (!m_pFinalSound && IsScreenLoopRunning()) {
        m_pFinalSound = PlayCue(GetContext(), "points_final");
    }
}

void LevelSolvedPopup::OnQuitScreenLoop()
{
    TModalScreen::OnQuitScreenLoop();
    // Both pointers are dropped so that a later showing can play the count and final cues again;
    // otherwise FinishCounting would find m_pFinalSound set and stay silent.
    m_pCountSound.Reset();
    m_pFinalSound.Reset();
}

} // namespace TarnelCore
