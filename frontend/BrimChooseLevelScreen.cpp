/*
 * Shows the levels of the game state's current box as thumbnails laid out in pages of columns by
 * rows, with star counters, page dots, a coin balance and a word-list/picture-list mode switch.
 * The constructor finds the screen's objects, reads its properties and loads the sample objects;
 * Update reloads the box only when the current box changed, then Refresh recounts stars and places
 * everything. Each frame CalcScene slides the pages and the mode slider, fades the picture-mode
 * lock and offers tutorials, while RenderObjects draws the thumbnails through a clipping
 * projection just after the "ThumbsInsertPos" object. A thumbnail click on an unlocked level
 * answers "Play"; "Close" answers "Back".
 */
#include "frontend/BrimChooseLevelScreen.h"

#include "engine/controls/TButton.h"
#include "engine/controls/TCheckBox.h"
#include "engine/controls/TSlider.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/SwipeGesture.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/TouchInput.h"
#include "engine/standard_screens/EnterCheat.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectValues.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TSpriteBase.h"
#include "engine/tobjects/TText.h"
#include "frontend/ChooseScreenParts.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/locations/LevelGameState.h"
#include "game/play/BrimGameHelper.h"
#include "game/locations/Location.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/FormatFraction.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/PositionBindingTObject.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/PlayCue.h"
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <cmath>

namespace Brim {

// How the screen offers one of its tutorials.
struct BrimChooseLevelScreen::Tutorial {
    // Passed to TutorialPopup::Create as the popup's id.
    std::string id;
    // Empty: shown at every offer.
    std::string flag;
    // Where the target lies seen from the popup.
    zyn::PointT<int> direction;
    // What it points at; without a target it stands as its description places it.
    e_TutorialTarget target;
    // Shown also while tutorials are switched off.
    bool always;
};

namespace {

// Game state flag set by StepPictureMode once the picture mode's lock is gone; while it is set the
// picture-mode tutorial is offered every frame.
const char c_PictureModeUnlocked[] = "PictureModeUnlocked";
// The page position counts as at rest within this distance of the target page; AdvancePages then
// stops moving it and moves the active dot.
constexpr float c_PageDeadBand = 0.00001f;
// Where the picture-mode tutorial is placed relative to the slider it points at.
const zyn::PointT<float> c_SliderOffset(-20.0f, -65.0f);
// A level's tip stands below the thumbnail, its arrow pointing up into it.
const zyn::PointT<float> c_LevelOffset(0.0f, 40.0f);
// Passed with c_LevelOffset to PlaceAt for a tutorial that points at a thumbnail.
const zyn::PointT<float> c_LevelAnchor(0.5f, 1.0f);
// Used when "Window" is malformed; thumbnails are clipped to this rectangle and hit only when they
// meet it.
const zyn::RectT<float> c_DefaultWindow(0.0f, 0.0f, 1360.0f, 800.0f);

// The screen's objects and properties come from this XML path.
zyn::TScreenSettings ChooseLevelSettings()
{
    return zyn::TScreenSettings(zyn::XmlPath("project/Screens/ChooseLevel"), zyn::e_TScreenType::Screen, nullptr);
}

// "left,right,top,bottom"; anything but exactly four numbers gives the default window.
zyn::RectT<float> ParseWindow(const std::string & text)
{
    std::vector<std::string> pieces;
    zyn::SplitString(text, pieces, ',');
    // For example "0,1360,0" has three pieces and gives the default window.
    if (pieces.size() != 4) {
        return c_DefaultWindow;
    }
    float values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        // One piece that fails to parse discards the whole text, not just that edge.
        if (!zyn::FromXml(pieces[i], values[i])) {
            return c_DefaultWindow;
        }
    }
    // The text's left,right,top,bottom is reordered to left, top, right, bottom, so "0,1360,0,800"
    // gives the same rectangle as the default.
    return zyn::RectT<float>(values[0], values[2], values[1], values[3]);
}

// A time of zero or less would divide by zero: it falls back to the default.
float RateOf(float seconds, float defaultSeconds)
{
    // For example RateOf(0.25f, 0.5f) is 4 per second, so one page slides in a quarter second;
    // RateOf(0.0f, 0.5f) falls back to 2.
    return 1.0f / (seconds > 0.0f ? seconds : defaultSeconds);
}

// For objects found with FindTypedObject, which may be null.
template <class T>
void SetEnabledIfAny(const zyn::RefCounterPtr<T> & object, bool enabled)
{
    if (object) {
        object->SetEnabled(enabled);
    }
}

// A level's stored results for one mode; callers read numberOfStars from it.
TarnelCore::LevelGameState & Results(TarnelCore::Location & level, const char * mode)
{
    return level.GetGameState().GetLevelGameState(mode);
}

} // namespace

BrimChooseLevelScreen::BrimChooseLevelScreen(TarnelCore::TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager,
                                             TarnelCore::GameState * state, zyn::ProgressInfo progress)
    : TModalScreen(manager.GetContext(), progress, ChooseLevelSettings()),
      m_pManager(&manager),
      m_pState(state),
      m_Window(c_DefaultWindow),
      m_pSwipe(new zyn::SwipeGesture(*this, true)),
      m_pTutorialTemplate(tutorialTemplate)
{
    FindObjects();
    // Must run before the two lines after LoadSamples: the countdown and the clip projection use
    // the TutorialPause and Window it reads.
    ReadProperties();
    // The countdown starts full, so the choose-level tutorial waits a whole pause before CalcScene
    // offers it.
    m_TutorialCountdown = m_TutorialPause;
    LoadSamples();
    // The thumbnails are seen through their window and cut off at its edges.
    zyn::MakeClipProjection(GetWorldProjection(), m_Window, m_pThumbProjection);
    // The screen listens to swipes, player changes and coin changes; the destructor removes all
    // three registrations.
    m_pSwipe->AddSink(*this);
    zyn::PlayerManager::Instance().AddSink(*this);
    m_pState->AddSink(*this);
}

BrimChooseLevelScreen::~BrimChooseLevelScreen()
{
    // Mirrors the constructor's registrations so none of the three sources calls a destroyed
    // screen.
    m_pSwipe->RemoveSink(*this);
    zyn::PlayerManager::Instance().RemoveSink(*this);
    m_pState->RemoveSink(*this);
}

void BrimChooseLevelScreen::FindObjects()
{
    // Objects fetched with FindTypedObject are optional and may stay null; those fetched with
    // GetTypedObject are used later without a null check.
    zyn::TObjectList & objects = GetObjects();
    objects.FindTypedObject("BrowseLeft", m_pBrowseLeft);
    objects.FindTypedObject("BrowseRight", m_pBrowseRight);
    objects.GetTypedObject("WordListModeActive", m_pWordMode);
    objects.GetTypedObject("PictureListModeActive", m_pPictureMode);
    objects.GetTypedObject("NumbersGold", m_pNumbersGold);
    // Their texts are assigned by UpdateRecords.
    m_pNumbersGold->SetDetachedFromXml(true);
    objects.GetTypedObject("NumbersGreen", m_pNumbersGreen);
    m_pNumbersGreen->SetDetachedFromXml(true);
    objects.GetTypedObject("StarsTotal", m_pStarsTotal);
    // The mode captions are required, but the screen never changes them.
    zyn::RefCounterPtr<zyn::TText> caption;
    objects.GetTypedObject("Wordmode", caption);
    objects.GetTypedObject("Picturemode", caption);
    objects.GetTypedObject("Slider", m_pSlider);
    objects.FindTypedObject("PictureListModeLock", m_pPictureModeLock);
    if (objects.FindTypedObject("PictureListModeUnlock", m_pPictureModeUnlock)) {
        // Held from emitting at start; StepPictureMode waits while its emitter is still alive.
        m_pPictureModeUnlock->GetEmitter().SetEmitting(false);
    }
    objects.FindTypedObject("LockedSlider", m_pLockedSlider);
    objects.FindTypedObject("LockedPictureMode", m_pLockedPictureMode);
    objects.FindTypedObject("ActiveDot", m_pActiveDot);
    if (objects.FindTypedObject("Dot", m_pDot)) {
        // The "Dot" is only the sample that BuildPageDots copies, so it is hidden itself.
        m_pDot->SetEnabled(false);
    }
    // Thumbnails are drawn right after this object; without it, after the last object. An empty
    // list leaves it null, and then RenderObjects never draws thumbnails.
    if (!objects.FindTypedObject("ThumbsInsertPos", m_pThumbsInsertPos) && !objects.GetObjectVector().empty()) {
        m_pThumbsInsertPos = objects.GetObjectVector().back();
    }
    objects.FindTypedObject("BuyTools", m_pBuyTools);
    objects.FindTypedObject("Display_Coins", m_pDisplayCoins);
    objects.FindTypedObject("CoinsBalance", m_pCoinsBalance);
}

void BrimChooseLevelScreen::ReadProperties()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // Counts below one and steps of zero or less would leave no page or never end drawing.
    m_Columns = std::max(properties->GetInt("ColumnsCount", 1), 1);
    m_Rows = std::max(properties->GetInt("RowsCount", 1), 1);
    // Taken as given, any value; it spaces a thumbnail's stars along x.
    m_StarStep = properties->GetFloat("StarStep", m_StarStep);
    const float xStep = properties->GetFloat("XStep", m_XStep);
    // A non-positive XStep keeps the default.
    m_XStep = xStep > 0.0f ? xStep : m_XStep;
    m_YStep = properties->GetFloat("YStep", m_YStep);
    m_DotOffset = properties->GetFloat("DotOffset", m_DotOffset);
    // Stored as a rate per second; see RateOf for how a non-positive time falls back.
    m_PageSlideRate = RateOf(properties->GetFloat("PageSlideTime", 0.5f), 0.5f);
    m_SliderSlideRate = RateOf(properties->GetFloat("SliderSlideTime", 0.5f), 0.5f);
    m_Window = ParseWindow(properties->GetString("Window", std::string()));
    // Seconds without a tutorial before CalcScene offers the choose-level one.
    m_TutorialPause = properties->GetFloat("TutorialPause", m_TutorialPause);
}

// Builds a separate object list from the "Samples" node; its objects are templates copied or drawn
// by hand, not members of the screen's own list.
void BrimChooseLevelScreen::LoadSamples()
{
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    GetObjectNode().GetExistingChild(zyn::XmlPath("Samples"), false, node);
    m_pSampleList = zyn::TObjectList::Create(*this, *node, zyn::ProgressInfo::NoProgress());
    const zyn::TObjectList & samples = *m_pSampleList;
    samples.GetTypedObject("ThumbFrame", m_Samples.frame);
    samples.GetTypedObject("ThumbLocked", m_Samples.locked);
    samples.GetTypedObject("GoldStar", m_Samples.goldStar);
    samples.GetTypedObject("GreenStar", m_Samples.greenStar);
    samples.GetTypedObject("GoldStarActiveTrue", m_Samples.goldActiveTrue);
    samples.GetTypedObject("GoldStarDisableFalse", m_Samples.goldDisableFalse);
    samples.GetTypedObject("GoldStarActiveFalse", m_Samples.goldActiveFalse);
    samples.GetTypedObject("GoldStarDisableTrue", m_Samples.goldDisableTrue);
    samples.GetTypedObject("GreenStarActiveTrue", m_Samples.greenActiveTrue);
    samples.GetTypedObject("GreenStarDisableFalse", m_Samples.greenDisableFalse);
    samples.GetTypedObject("GreenStarActiveFalse", m_Samples.greenActiveFalse);
    samples.GetTypedObject("GreenStarDisableTrue", m_Samples.greenDisableTrue);
}

void BrimChooseLevelScreen::Update(zyn::ProgressInfo progress)
{
    // Only a change of the game state's current box reloads the thumbnails; loading takes the
    // first 70% of the progress and the refresh the rest.
    if (m_pState->GetCurrentBox() != m_BoxName) {
        LoadBox(progress.GetSubProgress(0.0f, 0.7f, std::string()));
        Refresh(progress.GetSubProgress(0.7f, 1.0f, std::string()));
    } else {
        Refresh(progress);
    }
    progress.SetProgress(1.0f);
}

void BrimChooseLevelScreen::LoadBox(zyn::ProgressInfo progress)
{
    m_BoxName = m_pState->GetCurrentBox();
    const TarnelCore::BoxManager & boxes = m_pState->GetBoxManager();
    // The box's level names, in the order their thumbnails are laid out.
    m_LevelNames = boxes.GetBoxLevels(boxes.FindBoxIndex(m_BoxName));
    m_Levels.clear();
    for (const std::string & name : m_LevelNames) {
        // FindLocation may give null; such an entry counts as locked with no stars, and a click on
        // it reports the missing location.
        m_Levels.push_back(m_pState->GetLocationManager().FindLocation(name));
    }
    progress.SetProgress(0.1f);
    LoadBackground();
    m_WordStars = 0;
    m_PictureStars = 0;
    // Three stars per level and mode: twelve levels give 36 here and 72 for the total counter.
    m_MaxStars = 3 * static_cast<std::int32_t>(m_Levels.size());
    // The new box starts on its first page, at rest.
    m_TargetPage = 0;
    m_PagePosition = 0.0f;
    BuildThumbnails(progress.GetSubProgress(0.1f, 0.95f, std::string()));
    BuildPageDots();
    progress.SetProgress(1.0f);
}

void BrimChooseLevelScreen::LoadBackground()
{
    zyn::TObjectList & objects = GetObjects();
    if (m_pBackground) {
        // The previous box's background is released so repeated loads do not stack pictures.
        objects.ReleaseObject(m_pBackground.Get());
    }
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    GetObjectNode().GetExistingChild(zyn::XmlPath("Samples/Background"), false, node);
    // The box's picture is named by its name without the first four characters; a shorter
    // name names none.
    const std::string suffix = m_BoxName.size() > 4 ? m_BoxName.substr(4) : std::string();
    const std::string source = node->GetString("Source", std::string()) + suffix;
    // A missing picture only logs a warning; the image is still created with that source.
    if (!zyn::ResourceLoader::Instance().Data().IsExisting(source)) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, node->GetPath().String() + "/Source: the choose-level background " +
                                                                 source + " of the box '" + m_BoxName + "' is missing.");
    }
    m_pBackground = new zyn::TPackedImage(*this, *node, source);
    objects.InsertObjects({zyn::RefCounterPtr<zyn::TObjectBase>(m_pBackground.Get())}, objects.GetFrontObject());
}

void BrimChooseLevelScreen::BuildThumbnails(zyn::ProgressInfo progress)
{
    const int perPage = m_Columns * m_Rows;
    const int count = static_cast<int>(m_Levels.size());
    // Rounds up: ten levels at three columns by two rows (six a page) give (10 + 5) / 6 = 2 pages;
    // no levels give 0 pages.
    m_PageCount = (count + perPage - 1) / perPage;
    m_Records.clear();
    for (int i = 0; i < count; ++i) {
        // Zero levels skip the loop, so the division by count never runs.
        progress.SetProgress(static_cast<float>(i) / static_cast<float>(count));
        m_Records.push_back(MakeRecord(m_LevelNames[static_cast<std::size_t>(i)], i));
    }
    progress.SetProgress(1.0f);
}

ThumbRecord BrimChooseLevelScreen::MakeRecord(const std::string & level, int place)
{
    const int perPage = m_Columns * m_Rows;
    const int k = place % perPage;
    const int page = place / perPage;
    // Pages stand side by side; each is filled row by row.
    const float column = static_cast<float>(page * m_Columns + k % m_Columns);
    const float row = static_cast<float>(k / m_Columns);

    zyn::RefCounterPtr<zyn::SettingsNode> node;
    GetObjectNode().GetExistingChild(zyn::XmlPath("Samples/ThumbSample"), false, node);
    ThumbRecord record;
    // The picture is the sample's Source followed by the level name.
    record.thumbnail = new zyn::TImage(*this, *node, node->GetString("Source", std::string()) + level, std::string());
    zyn::RectPlacement & placement = record.thumbnail->GetGraphic()->Placement();
    const zyn::PointT<float> sample = placement.GetPositionTerm(zyn::e_ValueTerm::Term0);
    // Only the Term0 position holds the grid place; PlaceThumbnails moves the pages through the
    // translation.
    placement.SetPosition(sample.x + column * m_XStep, sample.y + row * m_YStep, zyn::e_ValueTerm::Term0);

    // With a sample delay of 0.2 s the copies start at 0.2, 0.4 and 0.6 s, one gold and one green
    // copy per step.
    const float delay = m_Samples.goldStar->GetEmitter().GetStartDelay();
    for (int j = 0; j < ThumbRecord::c_Stars; ++j) {
        for (const auto & pair : {std::make_pair(m_Samples.goldStar.Get(), &record.goldEmitters),
                                  std::make_pair(m_Samples.greenStar.Get(), &record.greenEmitters)}) {
            const zyn::RefCounterPtr<zyn::TParticleEmitter> star = CloneOf<zyn::TParticleEmitter>(*pair.first);
            star->SetParent(record.thumbnail.Get());
            // Each star sits j StarSteps to the right within its thumbnail.
            star->GetGraphic()->Placement().SetTranslationX(static_cast<float>(j) * m_StarStep, zyn::e_ValueTerm::Term0);
            star->GetEmitter().SetEmitting(false);
            // The stars of a thumbnail light up one after the other.
            star->GetEmitter().SetStartDelay(static_cast<float>(j + 1) * delay);
            pair.second->push_back(star);
        }
    }
    // The record refers to the screen's samples, so it must not outlive the screen.
    record.samples = &m_Samples;
    record.starStep = m_StarStep;
    return record;
}

void BrimChooseLevelScreen::BuildPageDots()
{
    // Without a "Dot" sample no dots are made, m_Dots stays empty and MoveActiveDot does nothing.
    if (!m_pDot) {
        return;
    }
    zyn::TObjectList & objects = GetObjects();
    // Old dots leave the list before the new box's dots are made.
    for (const zyn::RefCounterPtr<zyn::TImage> & dot : m_Dots) {
        objects.ReleaseObject(dot.Get());
    }
    m_Dots = MakePageDots(*m_pDot, m_PageCount, m_DotOffset);
    zyn::TObjectList::Objects added;
    for (const zyn::RefCounterPtr<zyn::TImage> & dot : m_Dots) {
        dot->SetEnabled(true);
        added.emplace_back(dot.Get());
    }
    // The new dots go into the list relative to the active dot.
    objects.InsertObjects(added, m_pActiveDot.Get());
}

void BrimChooseLevelScreen::Refresh(zyn::ProgressInfo progress)
{
    // Snaps the slider to the game state's mode rather than sliding it.
    SetMode(m_pState->GetCurrentTaskType(), true);
    UpdateRecords();
    PlaceThumbnails();
    // Grays the arrows for the target page, for example both ends on a one-page box.
    GrayBrowseButtons(m_pBrowseLeft.Get(), m_pBrowseRight.Get(), m_TargetPage, m_PageCount);
    MoveActiveDot();
    progress.SetProgress(1.0f);
}

void BrimChooseLevelScreen::UpdateRecords()
{
    m_WordStars = 0;
    m_PictureStars = 0;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        ThumbRecord & record = m_Records[i];
        TarnelCore::Location * level = m_Levels[i].Get();
        record.wordStars = level ? Results(*level, TarnelCore::BrimGameHelper::c_WordListLevel).numberOfStars : 0;
        record.pictureStars = level ? Results(*level, TarnelCore::BrimGameHelper::c_PictureListLevel).numberOfStars : 0;
        // A level missing from the catalogue counts as locked.
        record.unlocked = level && level->GetGameState().IsEnabled();
        record.mode = m_Mode;
        m_WordStars += record.wordStars;
        m_PictureStars += record.pictureStars;
    }
    // Counters read "stars earned / possible", e.g. 5 of 36 in word mode and 11 of 72 in all.
    AssignText(m_pNumbersGold.Get(), TarnelCore::FormatFraction(m_WordStars, m_MaxStars));
    AssignText(m_pNumbersGreen.Get(), TarnelCore::FormatFraction(m_PictureStars, m_MaxStars));
    AssignText(m_pStarsTotal.Get(), TarnelCore::FormatFraction(m_WordStars + m_PictureStars, 2 * m_MaxStars));
}

void BrimChooseLevelScreen::PlaceThumbnails() const
{
    // All thumbnails share one translation: page position 1.5 at three columns and XStep 200 moves
    // them by -900.
    const float x = -m_PagePosition * static_cast<float>(m_Columns) * m_XStep;
    for (const ThumbRecord & record : m_Records) {
        record.thumbnail->GetGraphic()->Placement().SetTranslationX(x, zyn::e_ValueTerm::Term0);
    }
}

void BrimChooseLevelScreen::MoveActiveDot() const
{
    // Also covers a target page outside the dots, e.g. when there are no dots.
    if (!m_pActiveDot || m_TargetPage < 0 || m_TargetPage >= static_cast<int>(m_Dots.size())) {
        return;
    }
    // The active dot takes the x translation of the target page's dot.
    const float x = m_Dots[static_cast<std::size_t>(m_TargetPage)]->GetGraphic()->Placement().GetTranslationTerm(zyn::e_ValueTerm::Term0).x;
    m_pActiveDot->GetGraphic()->Placement().SetTranslationX(x, zyn::e_ValueTerm::Term0);
}

void BrimChooseLevelScreen::TurnPage(int delta)
{
    const int page = m_TargetPage + delta;
    // Turns past either end are ignored; with no pages every turn is.
    if (page < 0 || page >= m_PageCount) {
        return;
    }
    // Only the target moves here; AdvancePages slides the thumbnails toward it over the next
    // frames.
    m_TargetPage = page;
    GrayBrowseButtons(m_pBrowseLeft.Get(), m_pBrowseRight.Get(), m_TargetPage, m_PageCount);
}

void BrimChooseLevelScreen::AdvancePages(float dt)
{
    const float target = static_cast<float>(m_TargetPage);
    // Nothing to do at rest, so PlaceThumbnails is not called every frame.
    if (std::fabs(target - m_PagePosition) <= c_PageDeadBand) {
        return;
    }
    const float sign = target > m_PagePosition ? 1.0f : -1.0f;
    // Moves at PageSlideRate pages per second: at rate 2 and 0.1 s frames, 0.2 of a page a frame,
    // reaching the next page in five frames.
    m_PagePosition += dt * m_PageSlideRate * sign;
    // An overshoot past the target snaps onto it, so the slide never oscillates.
    if ((target - m_PagePosition) * sign < 0.0f) {
        m_PagePosition = target;
    }
    PlaceThumbnails();
    if (std::fabs(target - m_PagePosition) <= c_PageDeadBand) {
        // The active dot moves only when the slide has arrived.
        MoveActiveDot();
    }
}

// Modes.

void BrimChooseLevelScreen::SetMode(std::int32_t mode, bool atOnce)
{
    // SetMode changes the check boxes and possibly the slider, whose change handlers return while
    // m_Updating is set; restoring the earlier value rather than false keeps an outer guard, such
    // as AdvanceSlider's, in place.
    const bool updating = m_Updating;
    m_Updating = true;
    m_Mode = mode;
    m_pWordMode->SetChecked(mode == c_WordListMode);
    m_pPictureMode->SetChecked(mode == c_PictureListMode);
    if (atOnce) {
        // Otherwise the slider keeps its value and AdvanceSlider moves it while m_SliderSliding is
        // set.
        m_pSlider->SetValue(mode == c_WordListMode ? 0.0f : 1.0f);
    }
    for (ThumbRecord & record : m_Records) {
        record.mode = mode;
    }
    m_Updating = updating;
}

void BrimChooseLevelScreen::OnSliderValueChange(zyn::TSlider & slider)
{
    // Ignores changes the screen makes itself, which happen with m_Updating set.
    if (&slider != m_pSlider.Get() || m_Updating) {
        return;
    }
    // While the player drags, the slider is not animated; values from 0.5 up choose picture mode.
    m_SliderSliding = false;
    SetMode(slider.GetValue() < 0.5f ? c_WordListMode : c_PictureListMode, false);
}

void BrimChooseLevelScreen::OnSliderStopDragging(zyn::TSlider & slider)
{
    if (&slider != m_pSlider.Get()) {
        return;
    }
    // On release the slider glides to the chosen mode's end, 0 or 1.
    m_SliderSliding = true;
    TarnelCore::PlayCue(GetContext(), "move_slidecontrol");
}

void BrimChooseLevelScreen::AdvanceSlider(float dt)
{
    const bool updating = m_Updating;
    m_Updating = true;
    const float end = m_Mode == c_WordListMode ? 0.0f : 1.0f;
    // At rate 2 and a 0.1 s frame the value moves 0.2 toward the mode's end, e.g. 0.3 to 0.1.
    const float step = dt * m_SliderSlideRate;
    m_pSlider->SetValue(m_pSlider->GetValue() + (end > m_pSlider->GetValue() ? step : -step));
    // Sliding stops only when the value equals the end exactly.
    m_SliderSliding = m_pSlider->GetValue() != end;
    m_Updating = updating;
}

void BrimChooseLevelScreen::OnCheckBoxWantChange(zyn::TCheckBox & box, bool * allow)
{
    // A checked mode box is unchecked only by choosing the other mode.
    if (&box == m_pWordMode.Get() || &box == m_pPictureMode.Get()) {
        *allow = !box.IsChecked();
    }
}

void BrimChooseLevelScreen::OnCheckBoxChange(zyn::TCheckBox & box)
{
    // Reacts only to a box becoming checked by the player; SetMode's own changes and unchecking
    // are ignored.
    if (m_Updating || !box.IsChecked()) {
        return;
    }
    if (&box == m_pWordMode.Get()) {
        // The slider then glides to the new mode instead of jumping.
        m_SliderSliding = true;
        SetMode(c_WordListMode, false);
    } else if (&box == m_pPictureMode.Get()) {
        m_SliderSliding = true;
        SetMode(c_PictureListMode, false);
    }
}

void BrimChooseLevelScreen::UngrayModes() const
{
    if (m_pSlider->IsGrayed()) {
        m_pSlider->SetGrayed(false);
    }
    m_pWordMode->SetGrayed(false);
    m_pPictureMode->SetGrayed(false);
}

void BrimChooseLevelScreen::SetUpModes()
{
    // Run at each screen loop start: the mode controls are ungrayed and the lock overlays hidden.
    UngrayModes();
    SetEnabledIfAny(m_pPictureModeLock, false);
    SetEnabledIfAny(m_pLockedSlider, false);
    SetEnabledIfAny(m_pLockedPictureMode, false);
}

void BrimChooseLevelScreen::StepPictureMode(float dt)
{
    // Once the flag is set this does nothing more.
    if (m_pState->GetStateFlag(c_PictureModeUnlocked)) {
        return;
    }
    SetEnabledIfAny(m_pLockedSlider, false);
    SetEnabledIfAny(m_pLockedPictureMode, false);
    if (m_pPictureModeLock) {
        if (m_pPictureModeLock->IsEnabled()) {
            // The lock loses one unit of alpha per second, so a fully opaque lock fades in one
            // second.
            zyn::SetAlpha(*m_pPictureModeLock, std::max(zyn::GetAlpha(*m_pPictureModeLock, zyn::e_ValueTerm::Term0) - dt, 0.0f));
            // The lock counts as gone when its combined alpha reaches zero.
            if (!(zyn::GetAlpha(*m_pPictureModeLock, zyn::e_ValueTerm::Combined) > 0.0f)) {
                m_pState->SetStateFlag(c_PictureModeUnlocked, true);
                m_pPictureModeLock->SetEnabled(false);
            }
        }
    } else if (!m_pPictureModeUnlock || !m_pPictureModeUnlock->GetEmitter().IsAlive()) {
        if (m_pPictureModeUnlock) {
            m_pPictureModeUnlock->GetEmitter().SetEmitting(false);
        }
        m_pState->SetStateFlag(c_PictureModeUnlocked, true);
    }
    // Holds in the frame the flag gets set, and in every later frame; ShowTutorial's flag keeps
    // the tutorial to one showing.
    if (m_pState->GetStateFlag(c_PictureModeUnlocked)) {
        UngrayModes();
        ShowPictureModeUnlockedTutorial();
    }
}

// Tutorials.

void BrimChooseLevelScreen::ShowTutorial(const Tutorial & tutorial)
{
    // No template, an already shown or waiting tip, another popup that must come first, or
    // tutorials switched off (unless the tutorial is "always") means nothing shows.
    if (!m_pTutorialTemplate || (!tutorial.flag.empty() && m_pState->IsTipShownOrUp(tutorial.flag)) ||
        TarnelCore::TutorialPopup::MustWait(*m_pTutorialTemplate) ||
        (!tutorial.always && !TarnelCore::GameExtraSettingsObserver::Instance().IsTutorialEnabled())) {
        return;
    }
    // A Level target with no unlocked thumbnail on the page gives null, and the popup then shows
    // without pointing.
    zyn::TObject * target = tutorial.target == e_TutorialTarget::Slider  ? m_pSlider.Get()
                            : tutorial.target == e_TutorialTarget::Level ? FirstUnlockedThumbnail()
                                                                         : nullptr;
    const zyn::RefCounterPtr<TarnelCore::TutorialPopup> popup = TarnelCore::TutorialPopup::Create(
        std::string(), target ? tutorial.direction : zyn::PointT<int>(), *m_pTutorialTemplate, tutorial.id);
    if (!tutorial.flag.empty()) {
        // The flag is counted through the popup, so the next offer of the same tutorial is
        // skipped.
        popup->CountAsShownIn(*m_pState, tutorial.flag);
    }
    if (target) {
        const zyn::RefCounterPtr<TarnelCore::UIBinding> binding(
            new TarnelCore::DefaultUIBinding(new TarnelCore::PositionBindingTObject(*target)));
        // The slider tip stands at c_SliderOffset; a level tip below the thumbnail using
        // c_LevelAnchor.
        if (tutorial.target == e_TutorialTarget::Slider) {
            popup->PlaceAt(binding.Get(), c_SliderOffset);
        } else {
            popup->PlaceAt(binding.Get(), c_LevelOffset, c_LevelAnchor);
        }
    }
    popup->ShowModal(*m_pManager);
}

zyn::TObject * BrimChooseLevelScreen::FirstUnlockedThumbnail() const
{
    // Searches only the target page: page 1 at six per page checks places 6 to 11, cut at the
    // number of records.
    const auto perPage = static_cast<std::size_t>(m_Columns * m_Rows);
    const std::size_t first = static_cast<std::size_t>(std::max(m_TargetPage, 0)) * perPage;
    for (std::size_t i = first; i < std::min(first + perPage, m_Records.size()); ++i) {
        if (m_Records[i].unlocked) {
            return m_Records[i].thumbnail.Get();
        }
    }
    return nullptr;
}

void BrimChooseLevelScreen::ShowSelectLevelTutorial()
{
    // No target and no direction: the popup stands where its description places it.
    ShowTutorial({"tutorial_selectlevel", "tutorial_selectlevel_shown", zyn::PointT<int>(0, 0), e_TutorialTarget::None, false});
}

void BrimChooseLevelScreen::ShowPictureModeUnlockedTutorial()
{
    ShowTutorial({"tutorial_picturemodeunlocked", "tutorial_picturemodeunlock_shown", zyn::PointT<int>(0, 1),
                  e_TutorialTarget::Slider, false});
}

void BrimChooseLevelScreen::ShowChooseLevelTutorial()
{
    ShowTutorial({"tutorial_chooselevel", "tutorial_chooselevel_shown", zyn::PointT<int>(0, -1), e_TutorialTarget::Level,
                  false});
}

void BrimChooseLevelScreen::OnScreenShow()
{
    TModalScreen::OnScreenShow();
    const bool selectLevelShown = m_pState->GetStateFlag("tutorial_selectlevel_shown");
    ShowSelectLevelTutorial();
    // True only when the call just above showed the tutorial for the first time.
    const bool shownNow = !selectLevelShown && m_pState->GetStateFlag("tutorial_selectlevel_shown");
    // The countdown is below the pause once any frame has run, so on the first showing the
    // choose-level tutorial waits for CalcScene instead.
    if (!shownNow && m_TutorialCountdown < m_TutorialPause) {
        ShowChooseLevelTutorial();
    }
}

void BrimChooseLevelScreen::OnActivePlayerChanged(zyn::PlayerManager &, zyn::RefCounterPtr<zyn::Player>)
{
    // A new player waits a whole pause before the choose-level tutorial.
    m_TutorialCountdown = m_TutorialPause;
}

// Frames and drawing.

void BrimChooseLevelScreen::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    // Runs down on every frame.
    m_TutorialCountdown -= dt;
    AdvancePages(dt);
    for (const ThumbRecord & record : m_Records) {
        record.CalcScene(dt);
    }
    if (m_SliderSliding) {
        AdvanceSlider(dt);
    } else if (m_TutorialCountdown < 0.0f) {
        ShowChooseLevelTutorial();
    }
    StepPictureMode(dt);
    OfferWaitingTutorials();
    // The screen's own steps run before the base class's.
    TModalScreen::CalcScene();
}

// The tutorial of the first showing, which a press still held then makes wait, and the one
// of the picture mode once it is unlocked (while another tutorial shows, say) show as soon as
// they can; not over a screen that the player is leaving, when they wait for its next showing.
void BrimChooseLevelScreen::OfferWaitingTutorials()
{
    // Tutorials are not offered over a screen that is not active or whose loop has stopped.
    if (!IsActive() || !IsScreenLoopRunning()) {
        return;
    }
    ShowSelectLevelTutorial();
    if (m_pState->GetStateFlag(c_PictureModeUnlocked)) {
        ShowPictureModeUnlockedTutorial();
    }
}

void BrimChooseLevelScreen::RenderObjects()
{
    // A copy: drawing may not change the list, but a tutorial's binding could.
    const zyn::TObjectList::Objects objects = GetObjects().GetObjectVector();
    // Only TObjects are drawn, and only those the context says are processed.
    for (const zyn::RefCounterPtr<zyn::TObjectBase> & entry : objects) {
        auto * object = dynamic_cast<zyn::TObject *>(entry.Get());
        if (object && zyn::IsObjectProcessed(*object, GetContext())) {
            object->Render();
        }
        // Thumbnails follow the insert-position object even when that object itself is not drawn.
        if (entry == m_pThumbsInsertPos) {
            RenderThumbnails();
        }
    }
}

void BrimChooseLevelScreen::RenderThumbnails() const
{
    zyn::Renderer & renderer = GetRenderer();
    // The clipping projection cuts thumbnails at the window's edges; the previous one is restored
    // at the end.
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(m_pThumbProjection.Get());
    // A fixed grid of three columns of frames (four between rest positions) scrolls with the pages.
    const float f = m_PagePosition - std::floor(m_PagePosition);
    // Worked example with three columns, XStep 200: page position 0.25 gives f 0.25 and offset
    // -150, so four columns of frames stand at -150, 50, 250 and 450; at 0.5 the offset -300 is
    // wrapped to -100.
    float offset = -static_cast<float>(m_Columns) * f * m_XStep;
    while (offset + m_XStep < 0.0f) {
        offset += m_XStep;
    }
    zyn::TImage & frame = *m_Samples.frame;
    const int columns = f != 0.0f ? 4 : 3;
    for (int q = 0; q < columns; ++q) {
        for (int r = 0; r < m_Rows; ++r) {
            frame.GetGraphic()->Placement().SetTranslation(static_cast<float>(q) * m_XStep + offset,
                                                           static_cast<float>(r) * m_YStep, zyn::e_ValueTerm::Term0);
            frame.Render();
        }
    }
    for (const ThumbRecord & record : m_Records) {
        zyn::RectT<float> common;
        // Thumbnails wholly outside the window are skipped.
        if (record.thumbnail->GetGraphic()->GetPlacementRect(true).Intersect(m_Window, common)) {
            record.Render();
        }
    }
    renderer.SetWorldProjection(previous.Get());
}

// Input.

bool BrimChooseLevelScreen::IsBrowsePressed() const
{
    // Used so a release over a pressed browse arrow is not also taken as a thumbnail click.
    for (const zyn::RefCounterPtr<zyn::TButton> & button : {m_pBrowseLeft, m_pBrowseRight}) {
        if (button && button->GetButtonState() == zyn::e_TButtonState::Pressed) {
            return true;
        }
    }
    return false;
}

void BrimChooseLevelScreen::OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event)
{
    TModalScreen::OnMouseButtonUp(input, event);
    if (event.GetButton() == zyn::e_MouseButton::Left && !IsBrowsePressed()) {
        HandleThumbClick(event.GetHitTestInfo().GetMousePosition());
    }
}

void BrimChooseLevelScreen::OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches)
{
    TModalScreen::OnTouchesEnded(input, touches);
    // Only the first ended touch counts as a click.
    const auto ended = std::find_if(touches.begin(), touches.end(), zyn::TouchInPhase(zyn::e_TouchPhase::Ended));
    if (ended != touches.end()) {
        HandleThumbClick(ended->GetHitTestInfo().GetMousePosition());
    }
}

void BrimChooseLevelScreen::HandleThumbClick(const zyn::PointT<int> & point)
{
    // A release that the swipe gesture takes as a gesture is not a click.
    if (m_pSwipe->CheckGesture(point, nullptr)) {
        return;
    }
    const zyn::PointT<float> world = GetCoordConv().WindowToWorld(point);
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        // Uses each thumbnail's current placed rectangle, so pages slide under the hit test too.
        if (!m_Records[i].thumbnail->GetGraphic()->GetPlacementRect(true).Contains(world)) {
            continue;
        }
        // A level missing from the catalogue has no lock to show: starting it reports why
        // it cannot be played.
        if (m_Records[i].unlocked || !m_Levels[i]) {
            // The first thumbnail hit decides; others under the point are not checked.
            StartLevel(i);
        } else {
            ShowTutorial({"tutorial_levellocked", "tutorial_levellocked_shown", zyn::PointT<int>(0, 0), e_TutorialTarget::None,
                          false});
        }
        return;
    }
}

void BrimChooseLevelScreen::StartLevel(std::size_t i)
{
    try {
        const std::string & name = m_LevelNames.at(i);
        if (!m_Levels[i]) {
            zyn::ExceptionStream() << "There is no location with name: '" << name << "'." << zyn::ExceptionStreamEnd;
        }
        // Choosing the location inside the try means its failures keep the player on the screen
        // too.
        m_pState->SetCurrentLocation(name);
    } catch (const zyn::Exception & exception) {
        // The player stays on the screen: the run and its save go on.
        exception.ReportError();
        return;
    }
    // The chosen mode is stored so the level starts in it; the cue plays before leaving with
    // "Play".
    m_pState->SetCurrentTaskType(m_Mode);
    TarnelCore::PlayCue(GetContext(), "choose_menu");
    QuitScreenLoop(zyn::ModalResult(std::string("Play")));
}

void BrimChooseLevelScreen::OnButtonClick(zyn::TButton & button)
{
    if (&button == m_pBrowseLeft.Get()) {
        TurnPage(-1);
    } else if (&button == m_pBrowseRight.Get()) {
        TurnPage(1);
    } else if (button.GetObjectName() == "Close") {
        // The mode is kept on leaving too, so the next Refresh shows it again.
        m_pState->SetCurrentTaskType(m_Mode);
        QuitScreenLoop(zyn::ModalResult(std::string("Back")));
    } else if (&button == m_pBuyTools.Get()) {
        OpenToolsShop(*this, m_pTutorialTemplate.Get(), *m_pManager, *m_pState);
    } else if (button.GetObjectName() == "LockedSlider" || button.GetObjectName() == "LockedPictureMode") {
        // With no flag and "always" set, every click on a lock overlay shows this tutorial, even
        // with tutorials off.
        ShowTutorial({"tutorial_picturemodelocked", std::string(), zyn::PointT<int>(0, 0), e_TutorialTarget::None, true});
    } else {
        // Buttons not named above go to the base class's handler.
        HandleUnknownButtonClick(button);
    }
}

void BrimChooseLevelScreen::OnGesture(zyn::Gesture &, const zyn::GestureEvent & event)
{
    // Only swipes starting and ending on empty space turn pages; its horizontal value is the page
    // delta, so one past either end turns nothing.
    if (event.horizontal == 0 || !IsNothingHit(GetWindow(), event.start) || !IsNothingHit(GetWindow(), event.end)) {
        return;
    }
    TurnPage(event.horizontal);
}

void BrimChooseLevelScreen::UpdateCoinsBalance()
{
    // Also refreshed at each screen loop start and on every coin change.
    ShowCoinBalance(m_pCoinsBalance.Get(), *m_pState);
}

void BrimChooseLevelScreen::OnCoinBalanceChanged(TarnelCore::GameState &, TarnelCore::CoinChange &)
{
    UpdateCoinsBalance();
}

void BrimChooseLevelScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    UpdateCoinsBalance();
    // Done at each loop start, so the modes are ungrayed and the lock overlays hidden on every
    // showing.
    SetUpModes();
}

void BrimChooseLevelScreen::Recreate(zyn::ProgressInfo progress)
{
    // The replacement is built with the same tutorial template, manager and game state, then
    // handed to HandleRecreate.
    const zyn::RefCounterPtr<BrimChooseLevelScreen> replacement(
        new BrimChooseLevelScreen(m_pTutorialTemplate.Get(), *m_pManager, m_pState.Get(), progress));
    HandleRecreate(replacement.Get());
}

// Debug words.

void BrimChooseLevelScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key)
{
    // No key, Escape included, leaves the screen: only its buttons do.
    if (TarnelCore::GameCheatList::IsConsoleChord(input)) {
        // Only the console chord does anything; other keys are ignored.
        RunDebugWord();
    }
}

void BrimChooseLevelScreen::RunDebugWord()
{
    // An empty word means nothing to run.
    const std::string word = zyn::EnterCheat(*m_pManager);
    // Nothing was entered: cheats are not allowed, or the console was cancelled.
    if (!word.empty()) {
        ExecuteDebugWord(word);
    }
}

void BrimChooseLevelScreen::ExecuteDebugWord(const std::string & word)
{
    // Unlocks only the levels of this box that exist in the catalogue.
    if (word == "unlockboxalllevels") {
        for (const zyn::RefCounterPtr<TarnelCore::Location> & level : m_Levels) {
            if (level) {
                level->GetGameState().SetEnabled(true);
            }
        }
    } else if (word == "unlockalllevels") {
        EnableAllLevels(*m_pState);
    } else if (HasPrefix(word, "unlock")) {
        // "unlock" plus a level name of this box unlocks that level, e.g. "unlocklevel7" looks up
        // "level7"; the exact words are tested first because they share the prefix.
        const auto named = std::find(m_LevelNames.begin(), m_LevelNames.end(), word.substr(6));
        const std::size_t i = static_cast<std::size_t>(named - m_LevelNames.begin());
        // An unknown name, or a level missing from the catalogue, does nothing.
        if (named != m_LevelNames.end() && m_Levels[i]) {
            m_Levels[i]->GetGameState().SetEnabled(true);
        }
    } else {
        // Every other word goes to the general debug commands.
        TarnelCore::GameCheatDebug::ExecuteCommand(*m_pState, word, *m_pManager);
    }
    // The state is saved after any word, then the stars, locks and counters are recounted.
    m_pState->SaveGameState();
    UpdateRecords();
}

} // namespace Brim
