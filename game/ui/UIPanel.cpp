/*
 * Builds the in-game heads-up panel from the interface screen's objects and keeps it in step with
 * the GameState on every frame. The constructor finds the required objects, inserts the search
 * panels' objects into the task board, loads the optional pointer mask, and creates the tooltip
 * and the tool row. It then registers itself for the screen's mouse and touch hit tests.
 * SetHOCollector switches the current search panel and the star set. Update reads the state and
 * drives the texts, the bars, the emitters and the cues, only starting an effect when its state
 * changes. ClaimPointer lets the mask take the pointer before the location sees it.
 */
#include "game/ui/UIPanel.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/sprites/ProgressBar.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextFormat.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/Screen.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/Tooltip.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/PictureMask.h"
#include "game/search/GameStarExpertTime.h"
#include "game/search/GameStarSupport.h"
#include "game/search/HOCollector.h"
#include "game/search/HOPanel.h"
#include "game/search/HOTask.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/PositionBindingTObject.h"
#include "game/services/TextByPath.h"
#include "game/ui/PlayCue.h"
#include "game/ui/ToolRow.h"
#include "game/ui/TutorialPopup.h"

#include <cmath>

namespace TarnelCore {
namespace {

// These indices select entries in the GameState's star list and in each Stars array, so they must
// follow the order of the name arrays in FindObjects and of the emitters "Star1" to "Star3".
enum StarIndex { FrenzyStar = 0, SpecialSearchStar = 1, ExpertStar = 2 };

// Index 0 is the bar that the constructor and SetHOCollector enable by default, and
// SetTimeBarElementVisible matches element names against this list.
const char * const c_TimeBars[] = {"TimeProgressBarFull", "TimeProgressBarSlow", "TimeProgressBarFreeze"};
// The number of seconds left at or below which UpdateExpertWarning runs the warning emitter.
const float c_ExpertWarningTime = 10.0f;
// A new frenzy find plays "frenzy_active" only above this progress. For example, 0.96 plays the
// cue and 0.95 does not.
const float c_FrenzyActiveProgress = 0.95f;
// A collector whose task has this type uses the picture stars, and every other type uses the
// word-list stars.
const int c_PictureListTask = 2;

// Only the emitting flag is read, so an emitter that has stopped emitting but still has live
// particles counts as not playing.
bool IsPlaying(const zyn::TParticleEmitter & emitter)
{
    return emitter.GetEmitter().IsEmitting();
}

void Start(zyn::TParticleEmitter & emitter)
{
    emitter.Reset();
    emitter.GetEmitter().SetEmitting(true);
}

// This only switches emission off, so particles already out may still be alive. UpdateStars and
// UpdateFrenzy check them through IsAlive.
void Stop(zyn::TParticleEmitter & emitter)
{
    emitter.GetEmitter().SetEmitting(false);
}

// The width is truncated toward zero and the height is kept. For example, a 200-pixel sprite with
// share 0.333 gives 66.6, which becomes 66 pixels shown from the left edge.
void ClipWidth(zyn::TImage & image, float share)
{
    zyn::Sprite & sprite = *image.GetSprite();
    const int width = static_cast<int>(static_cast<float>(sprite.GetWidth()) * share);
    sprite.SetClipRect(zyn::RectT<int>(0, 0, width, sprite.GetHeight()));
}

// A line breaks where its box lets it; one that still does not fit, in a language whose
// words are longer than the box is wide, is shortened rather than drawn past its box.
void SetText(zyn::TText & object, const std::string & text)
{
    zyn::Text & shown = object.GetText();
    // Callers write on every frame, so returning on equal text skips setting and fitting again
    // when nothing changed.
    if (shown.GetText() == text) {
        return;
    }
    shown.SetText(text, false);
    if (!shown.DoesTextFits()) {
        zyn::FitText(object, text);
    }
}

// Searches the panels too; throws the list's exception for a missing object.
template <class T>
void FindRequired(const zyn::TObjectList & objects, const std::string & name, zyn::RefCounterPtr<T> & out)
{
    if (!objects.FindTypedObjectDeep(name, out)) {
        objects.GetTypedObject(name, out);
    }
}

// The panel or one of the panels inside it lies at the window point.
bool PanelsCover(const zyn::TPanel & panel, const zyn::PointT<int> & windowPoint)
{
    // The check recurses, so a point on a nested panel at any depth counts, while children that
    // are not panels count only through their own panel's HitTest.
    if (panel.HitTest(windowPoint)) {
        return true;
    }
    for (const zyn::RefCounterPtr<zyn::TObjectBase> & object : panel.GetObjects().GetObjectVector()) {
        const auto * inner = dynamic_cast<const zyn::TPanel *>(object.Get());
        if (inner && PanelsCover(*inner, windowPoint)) {
            return true;
        }
    }
    return false;
}

} // namespace

UIPanel::UIPanel(zyn::TObjectList & objects, const zyn::TObjectList::Objects & taskBoardObjects, GameState & state,
                 zyn::ScreenManager & manager, TutorialPopup * tutorialTemplate)
    : m_GameState(state)
{
    // "UI" is looked up first, so a missing panel throws before any other lookup.
    FindRequired(objects, "UI", m_pPanel);
    FindObjects(objects);
    // FillTaskBoard needs m_pTaskBoard from FindObjects and leaves the board disabled, so the
    // board is enabled again below.
    FillTaskBoard(taskBoardObjects);

    // Only the full bar shows at the start, the same reset that SetHOCollector applies.
    m_TimeBars[0]->SetEnabled(true);
    m_TimeBars[1]->SetEnabled(false);
    m_TimeBars[2]->SetEnabled(false);
    m_pPanel->Placement().SetTranslationY(0.0f, zyn::e_ValueTerm::Term0);
    m_pPanel->SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
    m_pPanel->SetEnabled(true);
    m_pTaskBoard->SetEnabled(true);
    LoadMask(taskBoardObjects);

    zyn::Screen & screen = m_pPanel->GetScreen();
    auto * interfaceScreen = dynamic_cast<zyn::TScreen *>(&screen);
    // The tooltip needs a TScreen, so a plain Screen throws here before any sink is registered.
    if (!interfaceScreen) {
        throw zyn::Exception("The in-game panel \"UI\" needs a described screen.");
    }
    m_pTooltip = std::make_unique<zyn::Tooltip>(*interfaceScreen, "project/Tooltips/TooltipGame");
    // The tooltip must exist before this line, because the tool row keeps a reference to it.
    m_pTools = std::make_unique<ToolRow>(*m_pPanel, state, manager, tutorialTemplate, *m_pTooltip, *m_TimeBars[0]);
    // The sinks are added last, because OnMouseHitTest uses m_pTools and must not run before the
    // tool row exists.
    screen.GetMouseInput().AddSink(*this);
    screen.GetTouchInput().AddSink(*this);
}

UIPanel::~UIPanel()
{
    zyn::Screen & screen = m_pPanel->GetScreen();
    // Both sinks are removed so that the screen's inputs no longer call this panel once it is
    // gone.
    screen.GetMouseInput().RemoveSink(*this);
    screen.GetTouchInput().RemoveSink(*this);
}

void UIPanel::FindObjects(const zyn::TObjectList & objects)
{
    FindRequired(objects, "Score", m_pScore);
    FindRequired(objects, "CoinBalance", m_pCoinBalance);
    FindRequired(objects, "TaskBoard", m_pTaskBoard);
    for (int i = 0; i < 3; ++i) {
        FindRequired(objects, c_TimeBars[i], m_TimeBars[i]);
    }
    FindRequired(objects, "SpecialSearch", m_pSpecialSearch);
    FindRequired(objects, "SpecialSearchProgress", m_pSpecialSearchProgress);
    FindRequired(objects, "FrenzyProgress", m_pFrenzyProgress);
    m_pFrenzyModeEmitter = FindStoppedEmitter(objects, "FrenzyMode");
    m_pFrenzyEmitter = FindStoppedEmitter(objects, "FrenzyProgress");
    m_pSpecialSearchEmitter = FindStoppedEmitter(objects, "SpecialSearch");
    m_pExpertTimeEmitter = FindStoppedEmitter(objects, "ExpertTimeEnds");
    // The name arrays are in StarIndex order, so, for example, m_WordListStars[SpecialSearchStar]
    // is "StarSpecialWordList".
    const char * const wordList[] = {"StarFrenzyWordList", "StarSpecialWordList", "StarExpertWordList"};
    const char * const pictures[] = {"StarFrenzyPicture", "StarSpecialPicture", "StarExpertPicture"};
    for (int i = 0; i < c_StarCount; ++i) {
        FindRequired(objects, wordList[i], m_WordListStars[i]);
    }
    for (int i = 0; i < c_StarCount; ++i) {
        FindRequired(objects, pictures[i], m_PictureStars[i]);
    }
    for (int i = 0; i < c_StarCount; ++i) {
        // The names start at 1, so i = 0 finds "Star1", the emitter of the frenzy star.
        m_StarEmitters[i] = FindStoppedEmitter(objects, "Star" + std::to_string(i + 1));
    }
}

zyn::RefCounterPtr<zyn::TParticleEmitter> UIPanel::FindStoppedEmitter(const zyn::TObjectList & objects,
                                                                     const std::string & name)
{
    zyn::RefCounterPtr<zyn::TParticleEmitter> emitter;
    FindRequired(objects, name, emitter);
    // Every emitter starts stopped, so none plays before the first Update decides from the state.
    Stop(*emitter);
    return emitter;
}

void UIPanel::FillTaskBoard(const zyn::TObjectList::Objects & taskBoardObjects)
{
    zyn::TObjectList & board = m_pTaskBoard->GetObjects();
    zyn::RefCounterPtr<zyn::TObject> insertPos;
    board.FindTypedObjectDeep("InsertPos", insertPos);
    board.InsertObjects(taskBoardObjects, insertPos.Get());
    m_pTaskBoard->SetEnabled(false);
}

void UIPanel::LoadMask(const zyn::TObjectList::Objects & taskBoardObjects)
{
    // An empty or absent property means no mask, and ClaimPointer then never claims anything.
    const std::string maskName = m_pPanel->GetObjectNode().GetString("Properties/HOMask", std::string());
    if (maskName.empty()) {
        return;
    }
    // The first panel among the task-board objects that has a direct child "Background" supplies
    // the mask's placement.
    for (const zyn::RefCounterPtr<zyn::TObjectBase> & object : taskBoardObjects) {
        const auto * panel = dynamic_cast<const zyn::TPanel *>(object.Get());
        if (panel && panel->GetObjects().FindTypedObject("Background", m_pMaskBackground)) {
            break;
        }
    }
    if (!m_pMaskBackground) {
        return;
    }
    zyn::RefCounterPtr<zyn::Image> image;
    if (!zyn::ResourceLoader::Instance().Image().LoadImageEx(zyn::ResourceLocator(maskName), image)) {
        // Resetting the background when the picture does not load keeps the rule that m_pMask is
        // set only together with m_pMaskBackground.
        m_pMaskBackground.Reset();
        return;
    }
    m_pMask = MakePictureMask(*image);
}

void UIPanel::SetHOCollector(HOPanel * panel, HOCollector * collector)
{
    // The old panel is disabled before the new one is enabled, so passing the same panel again
    // leaves it enabled.
    if (m_pCurrentPanel) {
        m_pCurrentPanel->GetPanel().SetEnabled(false);
    }
    m_pCurrentPanel = panel;
    if (m_pCurrentPanel) {
        m_pCurrentPanel->GetPanel().SetEnabled(true);
    }
    m_TimeBars[0]->SetEnabled(true);
    m_TimeBars[1]->SetEnabled(false);
    m_TimeBars[2]->SetEnabled(false);
    m_pTools->OnCollectorChanged();

    const bool pictures = collector && collector->GetTask().GetTaskType() == c_PictureListTask;
    // Without a collector, m_pStars is null, which hides both star sets and makes UpdateStars
    // return at once.
    m_pStars = collector ? (pictures ? &m_PictureStars : &m_WordListStars) : nullptr;
    for (const Stars * stars : {&m_WordListStars, &m_PictureStars}) {
        for (const zyn::RefCounterPtr<zyn::TImage> & star : *stars) {
            star->SetEnabled(stars == m_pStars);
            // With the alpha at zero, the next UpdateStars treats any star already earned as newly
            // earned and decides its emitter again.
            star->GetSprite()->SetAlpha(0.0f, zyn::e_ValueTerm::Term0);
        }
    }
    Stop(*m_pFrenzyEmitter);
    // The interface updates the panel only while a search panel is current: without this the
    // line of the level just left would stay up until the next level's search starts.
    UpdateSpecialSearchText();
}

void UIPanel::GetScoreText(std::string & text) const
{
    // Without a current search panel, the score text is empty.
    if (!m_pCurrentPanel) {
        text.clear();
        return;
    }
    m_pCurrentPanel->GetCounterText(text);
}

float UIPanel::GetStarProgress(int index) const
{
    const GameState::Stars & stars = m_GameState.GetStars();
    // An index past the state's star list gives 0, so the bar of a missing star shows empty.
    return index < static_cast<int>(stars.size()) ? stars[index]->GetProgress() : 0.0f;
}

bool UIPanel::IsStarAchieved(int index) const
{
    const GameState::Stars & stars = m_GameState.GetStars();
    // An index past the state's star list counts as not achieved.
    return index < static_cast<int>(stars.size()) && stars[index]->IsAchieved();
}

LocObject * UIPanel::GetSpecialObject() const
{
    const HOCollector * collector = m_pCurrentPanel ? m_pCurrentPanel->GetCollector() : nullptr;
    return collector ? collector->GetSpecialObject() : nullptr;
}

void UIPanel::Update(float dt)
{
    UpdateExpertWarning();
    UpdateTimeBars();
    UpdateCoins();
    m_pTools->Update(dt);
    if (IsSearching()) {
        // Tool tutorials are offered only while searching, after the tool row's own update for
        // this frame.
        m_pTools->OfferToolTutorials(dt);
    }
    ClipWidth(*m_pSpecialSearchProgress, GetStarProgress(SpecialSearchStar));
    UpdateSpecialSearchText();
    UpdateStarredObject();
    UpdateStars();
    UpdateFrenzy();
}

void UIPanel::UpdateExpertWarning()
{
    const float left = GetExpertSecondsLeft(m_GameState);
    const bool playing = IsPlaying(*m_pExpertTimeEmitter);
    // For example, at 5 seconds left the emitter starts and the cue plays once. If time is added
    // past 10, the emitter stops without a cue. If the time drops below 0 while the emitter plays,
    // it stops with "experttime_over".
    if (left >= 0.0f && left <= c_ExpertWarningTime) {
        if (!playing) {
            Start(*m_pExpertTimeEmitter);
            PlayCue(m_pPanel->GetScreen().GetContext(), "experttime_runningout");
        }
        return;
    }
    if (playing) {
        Stop(*m_pExpertTimeEmitter);
        if (left < 0.0f) {
            PlayCue(m_pPanel->GetScreen().GetContext(), "experttime_over");
        }
    }
}

void UIPanel::UpdateTimeBars() const
{
    const float progress = GetStarProgress(ExpertStar);
    // All three bars get the same clip, disabled ones included, so switching the visible bar keeps
    // the same length.
    for (const zyn::RefCounterPtr<zyn::TImage> & bar : m_TimeBars) {
        ClipWidth(*bar, progress);
    }
}

// Both lines are made afresh every frame and written only when they differ from what the
// panel shows: a change of language reloads the panel's texts from its description, which
// would leave them blank until the balance or the starred object changed.
void UIPanel::UpdateCoins() const
{
    SetText(*m_pCoinBalance, zyn::IntToStringWithThousandsSeparator(m_GameState.GetCoinBalance()));
}

void UIPanel::UpdateSpecialSearchText() const
{
    // Without a starred object the line has nothing to ask for: a lone "Find" would read as
    // a broken sentence. It belongs to the search of its level and goes when the task is
    // finished, before the level's end and the next level show.
    std::string text;
    const LocObject * special = GetSpecialObject();
    if (special && !m_pCurrentPanel->GetCollector()->IsFinished()) {
        // With TextId P, the line reads the text at P until the object is found and at P + "Found"
        // afterwards, with "{object}" replaced by the object's name from the location's
        // vocabulary.
        const std::string path = m_pSpecialSearch->GetObjectNode().GetString("TextId", std::string());
        text = TextByPath(special->GetGameState().IsFound() ? path + "Found" : path);
        zyn::ReplaceAll(text, "{object}",
                        GetSearchObjectText(*special, m_pCurrentPanel->GetCollector()->GetLocation().GetVocabulary()));
    }
    SetText(*m_pSpecialSearch, text);
}

void UIPanel::UpdateStarredObject()
{
    LocObject * special = GetSpecialObject();
    // The emitter is stopped and the tool effects are switched off whenever there is no starred
    // object, it is found, or its star has no progress.
    if (GetStarProgress(SpecialSearchStar) <= 0.0f || !special || special->GetGameState().IsFound()) {
        Stop(*m_pSpecialSearchEmitter);
        m_pTools->SetSpecialSearchEffects(false);
        return;
    }
    // Only the change from not playing to playing starts the emitter, plays "starred_item" and
    // sets up the effect, so each of these happens once per starring rather than on every frame.
    if (!IsPlaying(*m_pSpecialSearchEmitter)) {
        Start(*m_pSpecialSearchEmitter);
        PlayCue(m_pPanel->GetScreen().GetContext(), "starred_item");
        m_pTools->SetSpecialSearchEffects(true);
        if (m_pStars) {
            // The binding follows the image of the special star in the current set, so the
            // object's active effect points at that star.
            const zyn::RefCounterPtr<PositionBinding> star(new PositionBindingTObject(*(*m_pStars)[SpecialSearchStar]));
            const zyn::RefCounterPtr<UIBinding> binding(new DefaultUIBinding(star.Get()));
            special->SetActiveEffect(binding.Get());
        }
    }
    if (IsSearching()) {
        m_pTools->OfferStarObjectTutorials(*m_pSpecialSearchProgress);
    }
}

// The panel's tutorials show only then: one over a solved list would explain a search that
// is over.
bool UIPanel::IsSearching() const
{
    return m_pCurrentPanel && m_pCurrentPanel->IsSearching();
}

void UIPanel::UpdateStars() const
{
    if (!m_pStars) {
        return;
    }
    const LocObject * special = GetSpecialObject();
    const bool specialFound = special && special->GetGameState().IsFound();
    for (int i = 0; i < c_StarCount; ++i) {
        // The special-search star counts as earned only once its object is also found, even if the
        // state already marks it achieved.
        const bool earned = IsStarAchieved(i) && (i != SpecialSearchStar || specialFound);
        zyn::Sprite & picture = *(*m_pStars)[i]->GetSprite();
        // The alpha is read before it is written, so shown is the previous frame's state.
        const bool shown = picture.GetAlpha(zyn::e_ValueTerm::Combined) > 0.0f;
        picture.SetAlpha(earned ? 1.0f : 0.0f, zyn::e_ValueTerm::Term0);
        zyn::TParticleEmitter & emitter = *m_StarEmitters[i];
        if (earned != shown) {
            // For example, with StartOnEarn true, a star that becomes earned starts its emitter
            // and one that is lost stops it. With StartOnEarn false, it is the other way round.
            if (emitter.GetObjectNode().GetValue("StartOnEarn", false) == earned) {
                Start(emitter);
            } else {
                Stop(emitter);
            }
        } else if (!emitter.GetEmitter().IsAlive()) {
            // When nothing changed and no particles are alive, the emitting flag is cleared, so a
            // run that has ended is not left marked as playing.
            Stop(emitter);
        }
    }
}

void UIPanel::UpdateFrenzy()
{
    const float progress = GetStarProgress(FrenzyStar);
    zyn::MakeProgressBarEx(zyn::e_ProgressBarDirection::LeftToRight, 0.0f, progress, *m_pFrenzyProgress->GetSprite());
    const LevelGameState * level = FindRunningLevelState(m_GameState);
    // Without a running level, the count is 0, so the drop back when a level ends starts nothing.
    const std::int32_t count = level ? level->frenzyFinds : 0;
    // Only a rise starts the emitter. For example, a count going from 2 to 3 starts it, and
    // staying at 3 does not.
    if (count > m_FrenzyCount) {
        Start(*m_pFrenzyEmitter);
        if (progress > c_FrenzyActiveProgress) {
            PlayCue(m_pPanel->GetScreen().GetContext(), "frenzy_active");
        }
    } else if (!m_pFrenzyEmitter->GetEmitter().IsAlive()) {
        Stop(*m_pFrenzyEmitter);
    }
    m_FrenzyCount = count;
}

void UIPanel::SetToolActive(const std::string & tool, bool active)
{
    m_pTools->SetToolActive(tool, active);
}

void UIPanel::StartToolTrail(const std::string & tool)
{
    m_pTools->StartToolTrail(tool);
}

void UIPanel::SetTimeBarElementVisible(const std::string & element, bool visible)
{
    for (int i = 0; i < 3; ++i) {
        // Names other than the three bars are ignored.
        if (element == c_TimeBars[i]) {
            m_TimeBars[i]->SetEnabled(visible);
        }
    }
}

void UIPanel::OpenToolPopup(const std::string & tool)
{
    m_pTools->OpenToolPopup(tool);
}

bool UIPanel::OfferMagnifierTutorial()
{
    return m_pTools->OfferMagnifierTutorial();
}

void UIPanel::ClaimPointer(const zyn::PointT<int> & windowPoint, zyn::MouseHitTestInfo * info) const
{
    if (!m_pMask || !info) {
        return;
    }
    const zyn::PointT<float> world = m_pPanel->GetScreen().GetCoordConv().WindowToWorld(windowPoint);
    const zyn::RectT<float> rect = m_pMaskBackground->GetSprite()->GetPlacementRect(true);
    // The window point is converted to world units and made relative to the background's top-left,
    // then rounded to the nearest pixel. For example, world (120.6, 40.2) with a rectangle at
    // (100, 30) gives pixel (21, 10).
    const zyn::PointT<int> pixel(static_cast<int>(std::floor(world.x - rect.left + 0.5f)),
                                 static_cast<int>(std::floor(world.y - rect.top + 0.5f)));
    if (m_pMask->IsMaskPixel(pixel)) {
        // The hit is reported at the panel's depth and with its name, so the pointer goes to the
        // panel rather than to what lies beneath it.
        info->SetHitTest(m_pPanel->GetZPosition(), m_pPanel->GetObjectName(), "TPanel");
    }
}

bool UIPanel::Covers(const zyn::PointT<int> & windowPoint) const
{
    // The fresh info has no object name, so a name after ClaimPointer means the mask claimed the
    // point.
    zyn::MouseHitTestInfo info(windowPoint);
    ClaimPointer(windowPoint, &info);
    return !info.GetObjectName().empty() || PanelsCover(*m_pPanel, windowPoint);
}

void UIPanel::OnMouseHitTest(zyn::MouseInput & /*input*/, zyn::MouseHitTestInfo * info)
{
    if (!info) {
        return;
    }
    ClaimPointer(info->GetMousePosition(), info);
    // Each mouse hit test also refreshes the tooltip for the pointer's position. Touch hit tests
    // do not update the tooltip.
    m_pTools->UpdateTooltip(info->GetMousePosition());
}

void UIPanel::OnMouseLeave(zyn::MouseInput & /*input*/)
{
    m_pTooltip->HideTooltip();
}

void UIPanel::OnTouchHitTest(zyn::TouchInput & /*input*/, zyn::MouseHitTestInfo * info)
{
    if (info) {
        ClaimPointer(info->GetMousePosition(), info);
    }
}

} // namespace TarnelCore
