/*
 * Runs the modal screen where the player picks a box: a horizontal row of boxes cloned from
 * templates, with captions, page dots, browse buttons and a lock on each locked box. Choosing a
 * box moves the dot marker, updates the star counters and the game state's current box, and slides
 * the row. The slide moves every box's shared translation toward minus index times BoxDistance,
 * one step each CalcScene. An unlocked box whose unlock has not yet been shown gets two particle
 * effects that play in turn while it is current and still, fading its lock before the lock is
 * removed. Clicks, touches, keys, swipes and debug words move between boxes or leave the screen
 * loop with a named result.
 */
#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/ChooseScreenParts.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/pictures/ImageMask.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextFormat.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/SwipeGesture.h"
#include "engine/shell/KeyboardInput.h"
#include "engine/shell/Window.h"
#include "engine/standard_screens/EnterCheat.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectValues.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TText.h"
#include "game/flow/BoxManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LocationManager.h"
#include "game/flow/LocationTree.h"
#include "game/locations/Location.h"
#include "game/services/DefaultUIBinding.h"
#include "game/services/FormatFraction.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/ParseInt.h"
#include "game/services/PositionBindingTObject.h"
#include "game/services/ProjectText.h"
#include "game/services/TextByPath.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameCheatDebug.h"
#include "game/ui/GameCheatList.h"
#include "game/ui/PlayCue.h"
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <cmath>

namespace Brim {
namespace {

using TarnelCore::BoxManager;

// Settings node keyed by box name; CheckGiftBoxes reads the trophy name for each gift box from it.
const char c_UnlockCosts[] = "project/GameParameters/BoxUnlockCost";
// The boxes tutorial's flag does not follow its id.
const char c_BoxesTutorialFlag[] = "tutorial_boxes_shown";
// Id handed to TutorialPopup::Create, both for the real boxes tutorial and for the "tutor" debug
// word.
const char c_BoxesTutorialId[] = "tutorial_boxesfull";
// The boxes tutorial stands below the box, clear of its name, and points up at it: it asks
// the player to choose the box, which it must not hide.
const zyn::PointT<float> c_BoxesTutorialOffset(0.0f, 40.0f);
// Row offsets closer than this to their target count as arrived, so the slide ends instead of
// hovering around the target.
constexpr float c_SlideDeadBand = 0.00001f;

zyn::TScreenSettings ChooseBoxSettings()
{
    return zyn::TScreenSettings(zyn::XmlPath("project/Screens/ChooseBox"), zyn::e_TScreenType::Screen, nullptr);
}

// Splits a comma-separated settings value into names.
std::vector<std::string> SplitList(const std::string & text)
{
    std::vector<std::string> names;
    zyn::SplitString(text, names, ',');
    return names;
}

bool Contains(const std::vector<std::string> & names, const std::string & name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns -1, 0 or 1; anything within ±0.00001 counts as 0.
int SignWithDeadBand(float value)
{
    if (value < -c_SlideDeadBand) {
        return -1;
    }
    return value > c_SlideDeadBand ? 1 : 0;
}

// Per-box state flag that is set once the box's unlock effect has started; RefreshLocks treats an
// unlocked box without it as still pending.
std::string UnlockShownFlag(const std::string & box)
{
    return "UnlockShown_" + box;
}

// An effect waits, not emitting, until its stage of the unlock begins; it then starts from
// its beginning, whatever time has passed since it was made.
void StartEffect(zyn::TParticleEmitter & effect)
{
    // Reset restarts the emitter from its beginning, so time spent waiting does not count toward
    // the effect.
    effect.Reset();
}

// Releases each non-null object from the list; the slot vectors themselves are left for the caller
// to refill.
template <class T>
void ReleaseSlots(const std::vector<zyn::RefCounterPtr<T>> & slots, zyn::TObjectList & objects)
{
    for (const zyn::RefCounterPtr<T> & object : slots) {
        if (object) {
            objects.ReleaseObject(object.Get());
        }
    }
}

} // namespace

// Order matters: the objects are found before they are hidden, and properties are read before the
// row is built, because BuildBoxRow uses BoxDistance and DotsDistance.
BrimChooseBoxScreen::BrimChooseBoxScreen(TarnelCore::TutorialPopup * tutorialTemplate, zyn::ScreenManager & manager,
                                         TarnelCore::GameState * state, zyn::ProgressInfo progress)
    : TModalScreen(manager.GetContext(), progress, ChooseBoxSettings()),
      m_pState(state),
      m_pManager(&manager),
      m_pTutorialTemplate(tutorialTemplate)
{
    FindObjects();
    // The unlock offer starts invisible; UpdateUnlockOffer fades it in for a locked box.
    for (zyn::TObject * hidden : {static_cast<zyn::TObject *>(m_pUnlockButton.Get()),
                                  static_cast<zyn::TObject *>(m_pUnlockText.Get()),
                                  static_cast<zyn::TObject *>(m_pUnlockGift.Get()),
                                  static_cast<zyn::TObject *>(m_pGiftDisplay.Get())}) {
        if (hidden) {
            zyn::SetAlpha(*hidden, 0.0f);
        }
    }
    ReadProperties();
    BuildBoxRow();
    // The screen listens to both the swipe gesture and the game state; the destructor removes both
    // sinks.
    m_pSwipe = new zyn::SwipeGesture(*this, true);
    m_pSwipe->AddSink(*this);
    m_pState->AddSink(*this);
}

BrimChooseBoxScreen::~BrimChooseBoxScreen()
{
    m_pSwipe->RemoveSink(*this);
    m_pState->RemoveSink(*this);
}

void BrimChooseBoxScreen::FindObjects()
{
    zyn::TObjectList & objects = GetObjects();
    objects.GetTypedObject("NumbersGold", m_pNumbersGold);
    objects.GetTypedObject("NumbersGreen", m_pNumbersGreen);
    objects.GetTypedObject("StarsTotal", m_pStarsTotal);
    // The templates of the locks and effects are cloned per box and never drawn themselves.
    objects.GetTypedObject("Lock", m_pLock);
    // Released at once, so only their clones reach the screen.
    objects.ReleaseObject(m_pLock.Get());
    objects.GetTypedObject("RemoveBoxLock", m_pRemoveBoxLock);
    objects.ReleaseObject(m_pRemoveBoxLock.Get());
    objects.GetTypedObject("RemoveBoxLock2", m_pRemoveBoxLock2);
    objects.ReleaseObject(m_pRemoveBoxLock2.Get());
    objects.FindTypedObject("UnlockForCoins", m_pUnlockButton);
    objects.FindTypedObject("UnlockForCoins", m_pUnlockText);
    objects.FindTypedObject("UnlockGift", m_pUnlockGift);
    objects.FindTypedObject("GiftDisplay", m_pGiftDisplay);
    objects.FindTypedObject("BuyTools", m_pBuyTools);
    objects.FindTypedObject("Display_Coins", m_pDisplayCoins);
    objects.FindTypedObject("CoinsBalance", m_pCoinsBalance);
}

void BrimChooseBoxScreen::ReadProperties()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    // Each property falls back to the member's current value when absent.
    m_BoxDistance = properties->GetFloat("BoxDistance", m_BoxDistance);
    m_DotsDistance = properties->GetFloat("DotsDistance", m_DotsDistance);
    m_SlideTime = properties->GetFloat("BoxSlideTime", m_SlideTime);
    m_InactiveAlpha = properties->GetFloat("InactiveAlpha", m_InactiveAlpha);
    m_LockFadeTime = properties->GetFloat("LockFadeTime", m_LockFadeTime);
    m_OfferFadeTime = properties->GetFloat("UpgradeFadeTime", m_OfferFadeTime);

    const zyn::RefCounterPtr<zyn::SettingsNode> parameters = zyn::EasySettings(zyn::XmlPath("project/GameParameters"));
    // Boxes that never show a coin offer; when the setting is missing, only the start location is
    // exempt.
    m_NoOfferBoxes = SplitList(parameters->GetString("FreemiumUnlockedBoxes", TarnelCore::GetStartLocationName()));
    m_GiftBoxes = SplitList(parameters->GetString("GiftBoxes", std::string()));
}

int BrimChooseBoxScreen::GetBoxCount() const
{
    return static_cast<int>(m_BoxImages.size());
}

// Every box is cloned from the "Boxes" template and placed BoxDistance apart from the template's
// x: with x0 400 and distance 300, box 2 stands at 1000. Its caption is parented to it.
void BrimChooseBoxScreen::BuildBoxRow()
{
    zyn::TObjectList & objects = GetObjects();
    zyn::RefCounterPtr<zyn::TPackedImage> boxTemplate;
    zyn::RefCounterPtr<zyn::TImage> dotTemplate;
    zyn::RefCounterPtr<zyn::TText> captionTemplate;
    objects.GetTypedObject("Boxes", boxTemplate);
    objects.GetTypedObject("Dot", dotTemplate);
    objects.GetTypedObject("ActiveDot", m_pActiveDot);
    objects.GetTypedObject("BoxName", captionTemplate);
    objects.FindTypedObject("BrowseLeft", m_pBrowseLeft);
    objects.FindTypedObject("BrowseRight", m_pBrowseRight);

    const BoxManager & boxes = m_pState->GetBoxManager();
    const int n = boxes.GetBoxCount();
    const float x0 = boxTemplate->GetGraphic()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0).x;
    // Width of the dot row: 5 boxes 20 apart give w 80, so the dots span -40 to 40. The browse
    // buttons are shifted to those two ends.
    const float w = static_cast<float>(std::max(n - 1, 0)) * m_DotsDistance;
    const float dot0 = -w / 2.0f;
    zyn::TObjectList::Objects boxObjects;
    zyn::TObjectList::Objects captionObjects;
    zyn::TObjectList::Objects dotObjects;
    for (int i = 0; i < n; ++i) {
        const zyn::RefCounterPtr<zyn::TPackedImage> box = boxTemplate->Clone(boxes.GetBoxImageName(i));
        box->GetGraphic()->Placement().SetPositionX(x0 + static_cast<float>(i) * m_BoxDistance, zyn::e_ValueTerm::Term0);
        m_BoxImages.push_back(box);
        boxObjects.emplace_back(box.Get());

        const zyn::RefCounterPtr<zyn::TText> caption = CloneOf<zyn::TText>(*captionTemplate);
        caption->SetParent(box.Get());
        m_Captions.push_back(caption);
        captionObjects.emplace_back(caption.Get());

    }
    // Runs after all boxes are cloned, because the reference size comes from the first box that
    // has a real picture.
    SizeMissingPictures();
    m_Dots = MakePageDots(*dotTemplate, n, m_DotsDistance);
    for (const zyn::RefCounterPtr<zyn::TImage> & dot : m_Dots) {
        dotObjects.emplace_back(dot.Get());
    }
    // Each group of clones is given its template as the reference object, and only then are the
    // templates released.
    objects.InsertObjects(boxObjects, boxTemplate.Get());
    objects.InsertObjects(captionObjects, captionTemplate.Get());
    objects.InsertObjects(dotObjects, m_pActiveDot.Get());
    objects.ReleaseObject(boxTemplate.Get());
    objects.ReleaseObject(dotTemplate.Get());
    objects.ReleaseObject(captionTemplate.Get());
    // Without boxes there is no row to mark.
    m_pActiveDot->SetEnabled(n > 0);

    if (m_pBrowseLeft) {
        m_pBrowseLeft->GetGraphic()->Placement().SetTranslationX(dot0, zyn::e_ValueTerm::Term0);
    }
    if (m_pBrowseRight) {
        m_pBrowseRight->GetGraphic()->Placement().SetTranslationX(w / 2.0f, zyn::e_ValueTerm::Term0);
    }
}

// A box whose picture is missing shows the crossed placeholder, which has a size of its own:
// drawn at the size of the row's pictures (scaled about its placement's centre, which leaves
// its lock and caption in their places), it stands, and is clicked, where its picture would be.
void BrimChooseBoxScreen::SizeMissingPictures()
{
    // The first box with a real picture sets the reference size. If every picture is missing,
    // nothing is scaled and m_PictureSize keeps its default, which makes DrawnRect return plain
    // placement rects.
    const auto shown = std::find_if(m_BoxImages.begin(), m_BoxImages.end(),
                                    [](const zyn::RefCounterPtr<zyn::TPackedImage> & box) { return !box->IsPictureMissing(); });
    if (shown == m_BoxImages.end()) {
        return;
    }
    const zyn::RectT<float> picture = (*shown)->GetGraphic()->GetPlacementRect(true);
    m_PictureSize = zyn::PointT<float>(picture.right - picture.left, picture.bottom - picture.top);
    for (const zyn::RefCounterPtr<zyn::TPackedImage> & box : m_BoxImages) {
        const zyn::RectT<float> placeholder = box->GetGraphic()->GetPlacementRect(true);
        // Degenerate placeholders are skipped so the scale never divides by zero.
        if (!box->IsPictureMissing() || placeholder.right <= placeholder.left || placeholder.bottom <= placeholder.top) {
            continue;
        }
        // A 200x150 picture size over a 100x100 placeholder scales it by 2 and 1.5.
        box->GetSprite()->SetScaling(m_PictureSize.x / (placeholder.right - placeholder.left),
                                     m_PictureSize.y / (placeholder.bottom - placeholder.top), zyn::e_ValueTerm::Term0);
    }
}

// Gives the area a box covers on screen. For a scaled placeholder, a rect of the picture size is
// re-centred about the centre fraction of the placement: left 0, width 100, centre 0.5 and picture
// width 200 give x from -50 to 150.
zyn::RectT<float> BrimChooseBoxScreen::DrawnRect(const zyn::TPackedImage & box) const
{
    const zyn::RectT<float> rect = box.GetGraphic()->GetPlacementRect(true);
    if (!box.IsPictureMissing() || m_PictureSize == zyn::PointT<float>()) {
        return rect;
    }
    const zyn::PointT<float> & center = box.GetSprite()->Placement().GetCenter();
    const float x = rect.left + center.x * (rect.right - rect.left) - center.x * m_PictureSize.x;
    const float y = rect.top + center.y * (rect.bottom - rect.top) - center.y * m_PictureSize.y;
    return zyn::RectT<float>(x, y, x + m_PictureSize.x, y + m_PictureSize.y);
}

// These getters return null for an index outside the row, or before RefreshLocks has sized the
// slot vectors.
zyn::TPackedImage * BrimChooseBoxScreen::GetLock(int box) const
{
    return HasBox(box) && box < static_cast<int>(m_Locks.size()) ? m_Locks[static_cast<std::size_t>(box)].Get() : nullptr;
}

zyn::TParticleEmitter * BrimChooseBoxScreen::GetFirstEffect(int box) const
{
    return HasBox(box) && box < static_cast<int>(m_FirstEffects.size()) ? m_FirstEffects[static_cast<std::size_t>(box)].Get()
                                                                         : nullptr;
}

zyn::TParticleEmitter * BrimChooseBoxScreen::GetSecondEffect(int box) const
{
    return HasBox(box) && box < static_cast<int>(m_SecondEffects.size())
               ? m_SecondEffects[static_cast<std::size_t>(box)].Get()
               : nullptr;
}

// Every box carries the same translation, so the first box stands for the row; at least one box
// must exist.
float BrimChooseBoxScreen::GetRowTranslation() const
{
    return m_BoxImages.front()->GetGraphic()->Placement().GetTranslationTerm(zyn::e_ValueTerm::Term0).x;
}

void BrimChooseBoxScreen::SetBoxTranslation(float x) const
{
    for (const zyn::RefCounterPtr<zyn::TPackedImage> & box : m_BoxImages) {
        box->GetGraphic()->Placement().SetTranslationX(x, zyn::e_ValueTerm::Term0);
    }
}

// Clamps the index into the row, so -1 becomes 0 and 9 becomes 4 with five boxes. With no boxes,
// only the star counters are refreshed.
void BrimChooseBoxScreen::SelectBox(int index, bool instant)
{
    const int n = GetBoxCount();
    if (n == 0) {
        UpdateStarCounters();
        return;
    }
    const int d = std::max(std::min(index, n - 1), 0);
    zyn::RectPlacement & marker = m_pActiveDot->GetGraphic()->Placement();
    // The marker takes the dot's place but keeps measuring it as its own object.
    const zyn::PositionCensor * censor = marker.GetPositionCensor();
    // Assigning the whole placement also overwrites the censor, so the saved censor is put back.
    marker = m_Dots[static_cast<std::size_t>(d)]->GetGraphic()->Placement();
    marker.SetPositionCensor(censor);

    // The selected box reaches the template's position when the row is shifted by minus its
    // offset: box 2 at distance 300 needs -600.
    const float target = -static_cast<float>(d) * m_BoxDistance;
    if (instant || m_SlideTime <= 0.0f) {
        SetBoxTranslation(target);
        m_Sliding = false;
    } else {
        // A slide already under way continues; reselecting the current box does not start a new
        // one.
        m_Sliding = m_Sliding || d != m_Current;
        // The remaining gap, but at least one box distance, is covered in SlideTime. Going from 0
        // to -900 with distance 300 and time 0.5 gives 1800 per second.
        m_SlideSpeed = std::max(std::fabs(target - GetRowTranslation()), m_BoxDistance) / m_SlideTime;
    }
    m_Current = d;
    m_pState->SetCurrentBox(m_pState->GetBoxManager().GetBoxName(d));
    UpdateStarCounters();
    GrayBrowseButtons(m_pBrowseLeft.Get(), m_pBrowseRight.Get(), d, n);
}

void BrimChooseBoxScreen::SlideBy(int delta)
{
    // Clamped, so pressing past either end reselects the end box and starts no slide.
    SelectBox(std::max(std::min(m_Current + delta, GetBoxCount() - 1), 0), false);
}

// Steps the row toward the target and snaps onto it when the step crosses it or lands within the
// dead band. Starting at -590 with target -600, speed 1800 and dt 0.016, the step reaches -618.8,
// the sign flips, and the row is set to -600.
void BrimChooseBoxScreen::AdvanceSlide(float dt)
{
    const float target = -static_cast<float>(m_Current) * m_BoxDistance;
    const float c = GetRowTranslation();
    const int before = SignWithDeadBand(target - c);
    float next = c + m_SlideSpeed * dt * static_cast<float>(before);
    const int after = SignWithDeadBand(target - next);
    if (after != before || std::fabs(target - next) <= c_SlideDeadBand) {
        next = target;
    }
    SetBoxTranslation(next);
    m_Sliding = next != target;
}

void BrimChooseBoxScreen::UpdateStarCounters()
{
    const BoxManager & boxes = m_pState->GetBoxManager();
    // Each level gives up to three stars of each kind: 10 levels give denominators 30 for gold and
    // for green, and 60 for the total.
    const int levels = HasBox(m_Current) ? static_cast<int>(boxes.GetBoxLevels(m_Current).size()) : 0;
    std::int32_t picture = 0;
    std::int32_t word = 0;
    boxes.GetBoxLevelCounts(m_Current, picture, word);
    AssignText(m_pNumbersGold.Get(), TarnelCore::FormatFraction(word, levels * 3));
    AssignText(m_pNumbersGreen.Get(), TarnelCore::FormatFraction(picture, levels * 3));
    AssignText(m_pStarsTotal.Get(), TarnelCore::FormatFraction(word + picture, levels * 6));
}

void BrimChooseBoxScreen::UpdateCoinsBalance()
{
    ShowCoinBalance(m_pCoinsBalance.Get(), *m_pState);
}

void BrimChooseBoxScreen::OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event)
{
    TModalScreen::OnMouseButtonUp(input, event);
    // Only the left button counts as a click.
    if (event.GetButton() == zyn::e_MouseButton::Left) {
        HandleClick(event.GetHitTestInfo().GetMousePosition());
    }
}

void BrimChooseBoxScreen::OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches)
{
    TModalScreen::OnTouchesEnded(input, touches);
    // Only the first touch that has ended is treated as a click.
    const auto ended = std::find_if(touches.begin(), touches.end(), zyn::TouchInPhase(zyn::e_TouchPhase::Ended));
    if (ended != touches.end()) {
        HandleClick(ended->GetHitTestInfo().GetMousePosition());
    }
}

// m_Current must index a box; HandleClick checks the count before calling. The mask is tested in
// pixels from the drawn rect's top-left: world (130, 80) over a rect at (100, 50) tests pixel (30,
// 30).
bool BrimChooseBoxScreen::HitsCurrentBox(const zyn::PointT<float> & world) const
{
    const zyn::TPackedImage & box = *m_BoxImages[static_cast<std::size_t>(m_Current)];
    const zyn::RectT<float> rect = DrawnRect(box);
    zyn::RefCounterPtr<zyn::ImageMask> mask;
    // The placeholder's mask is opaque throughout: it is hit wherever it is drawn.
    if (box.IsPictureMissing() || !box.GetSprite()->GetOpaqueMask(mask)) {
        return rect.Contains(world);
    }
    const zyn::PointT<int> pixel(static_cast<int>(std::floor(world.x - rect.left)),
                                 static_cast<int>(std::floor(world.y - rect.top)));
    return mask->IsMaskPixel(pixel);
}

// The checks run in order. A swipe is not a click. A hit on the enabled unlock button is left to
// OnButtonClick. The box counts only when the row is still. Failing those, the page dots are
// tested.
void BrimChooseBoxScreen::HandleClick(const zyn::PointT<int> & point)
{
    if (m_pSwipe->CheckGesture(point, nullptr)) {
        return;
    }
    if (m_pUnlockButton && m_pUnlockButton->IsEnabled() && m_pUnlockButton->HitTest(point)) {
        return;
    }
    if (GetBoxCount() == 0) {
        return;
    }
    const zyn::PointT<float> world = GetCoordConv().WindowToWorld(point);
    if (!m_Sliding && HitsCurrentBox(world)) {
        if (m_pState->GetBoxManager().IsBoxUnlocked(m_Current)) {
            // An unlocked box leaves the loop with "BoxSelect"; a locked one only plays a cue.
            QuitScreenLoop(zyn::ModalResult(std::string("BoxSelect")));
            TarnelCore::PlayCue(GetContext(), "choose_menu");
        } else {
            TarnelCore::PlayCue(GetContext(), "location_locked");
        }
        return;
    }
    for (std::size_t i = 0; i < m_Dots.size(); ++i) {
        if (m_Dots[i]->GetGraphic()->GetPlacementRect(true).Contains(world)) {
            SelectBox(static_cast<int>(i), false);
            TarnelCore::PlayCue(GetContext(), "choose_menu");
            return;
        }
    }
}

void BrimChooseBoxScreen::OnKeyDown(zyn::KeyboardInput & input, zyn::e_Key key)
{
    switch (key) {
    // Moves toward higher indices, like the right browse button.
    case zyn::e_Key::PageUp:
    case zyn::e_Key::Right:
        TarnelCore::PlayCue(GetContext(), "choose_menu");
        SlideBy(1);
        return;
    case zyn::e_Key::PageDown:
    case zyn::e_Key::Left:
        TarnelCore::PlayCue(GetContext(), "choose_menu");
        SlideBy(-1);
        return;
    case zyn::e_Key::Home:
        TarnelCore::PlayCue(GetContext(), "choose_menu");
        SelectBox(0, false);
        return;
    case zyn::e_Key::End:
        TarnelCore::PlayCue(GetContext(), "choose_menu");
        // With no boxes this asks for -1, which SelectBox ignores after refreshing the counters.
        SelectBox(GetBoxCount() - 1, false);
        return;
    case zyn::e_Key::VirtualReturn:
        // Alt with Enter is the window's full-screen switch.
        if (!input.IsKeyDown(zyn::e_Key::Alt) && m_pState->GetBoxManager().IsBoxUnlocked(m_Current) &&
            HasBox(m_Current)) {
            // Sets the current box again before leaving, as a click on the box does.
            m_pState->SetCurrentBox(m_pState->GetBoxManager().GetBoxName(m_Current));
            QuitScreenLoop(zyn::ModalResult(std::string("BoxSelect")));
        }
        return;
    default:
        break;
    }
    // Other keys, Escape among them, only open the debug words: the screen is left through its
    // buttons alone.
    if (TarnelCore::GameCheatList::IsConsoleChord(input)) {
        RunDebugWord();
    }
}

void BrimChooseBoxScreen::OnButtonClick(zyn::TButton & button)
{
    if (&button == m_pBrowseLeft.Get()) {
        SlideBy(-1);
    } else if (&button == m_pBrowseRight.Get()) {
        SlideBy(1);
    } else if (&button == m_pBuyTools.Get()) {
        OpenToolsShop(*this, m_pTutorialTemplate.Get(), *m_pManager, *m_pState);
    } else if (&button == m_pUnlockButton.Get()) {
        OnUnlockForCoinsClick();
    } else if (button.GetObjectName() == "Close") {
        QuitScreenLoop(zyn::ModalResult(std::string("Back")));
    }
}

void BrimChooseBoxScreen::OnGesture(zyn::Gesture &, const zyn::GestureEvent & event)
{
    // Only horizontal, non-rotating swipes that start and end where no object is hit move the row;
    // the sign of horizontal gives the direction.
    if (event.rotation != 0 || event.horizontal == 0 || !IsNothingHit(GetWindow(), event.start) ||
        !IsNothingHit(GetWindow(), event.end)) {
        return;
    }
    TarnelCore::PlayCue(GetContext(), "choose_menu");
    SlideBy(event.horizontal);
}

void BrimChooseBoxScreen::OnCoinBalanceChanged(TarnelCore::GameState &, TarnelCore::CoinChange &)
{
    UpdateCoinsBalance();
}

// Locks are rebuilt first, so the effect update works on fresh slots after a debug word asks for
// it. The slide advances before the effects update, so an effect can start in the frame in which
// the row stops.
void BrimChooseBoxScreen::CalcScene()
{
    TModalScreen::CalcScene();
    const float dt = GetClock().GetTimeDelta();
    if (m_RefreshLocks) {
        m_RefreshLocks = false;
        RefreshLocks();
    }
    if (m_Sliding) {
        AdvanceSlide(dt);
    }
    UpdateUnlockEffects(dt);
    UpdateUnlockOffer(dt);
    UpdateUnlockCaption();
    // The tutorial that had to wait at the showing (a press was still held) shows as soon as
    // it can, unless the player is leaving the screen.
    if (IsActive() && IsScreenLoopRunning()) {
        ShowBoxesTutorial();
    }
}

// Gift boxes are checked before the box is selected and the locks are rebuilt, so a box just
// unlocked by a trophy shows without a lock. A current box that is not found gives an index the
// clamp in SelectBox turns into a valid one.
void BrimChooseBoxScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    UpdateCoinsBalance();
    UpdateCaptions();
    CheckGiftBoxes();
    SelectBox(m_pState->GetBoxManager().FindBoxIndex(m_pState->GetCurrentBox()), true);
    RefreshLocks();
}

void BrimChooseBoxScreen::UpdateCaptions()
{
    const BoxManager & boxes = m_pState->GetBoxManager();
    for (std::size_t i = 0; i < m_Captions.size(); ++i) {
        bool found = false;
        // A box without a project text gets an empty caption.
        const std::string text = TarnelCore::ProjectText("BoxNames/" + boxes.GetBoxName(static_cast<int>(i)), &found);
        AssignText(m_Captions[i].Get(), found ? text : std::string());
    }
}

void BrimChooseBoxScreen::OnScreenShow()
{
    TModalScreen::OnScreenShow();
    ShowBoxesTutorial();
}

void BrimChooseBoxScreen::Recreate(zyn::ProgressInfo progress)
{
    // The replacement is built with the same tutorial template, manager and state.
    const zyn::RefCounterPtr<BrimChooseBoxScreen> replacement(
        new BrimChooseBoxScreen(m_pTutorialTemplate.Get(), *m_pManager, m_pState.Get(), progress));
    HandleRecreate(replacement.Get());
}

// Box unlocking.

bool BrimChooseBoxScreen::IsGiftBox(const std::string & name) const
{
    return Contains(m_GiftBoxes, name);
}

bool BrimChooseBoxScreen::IsNoOfferBox(const std::string & name) const
{
    return Contains(m_NoOfferBoxes, name);
}

// Only locked gift boxes are touched, each set to whether its trophy is collected, so this never
// locks a box. The trophy name comes from the cost settings, with a fixed default.
void BrimChooseBoxScreen::CheckGiftBoxes()
{
    BoxManager & boxes = m_pState->GetBoxManager();
    const zyn::RefCounterPtr<zyn::SettingsNode> costs = zyn::EasySettings(zyn::XmlPath(c_UnlockCosts));
    for (int i = 0; i < boxes.GetBoxCount(); ++i) {
        const std::string name = boxes.GetBoxName(i);
        if (boxes.IsBoxUnlocked(i) || !IsGiftBox(name)) {
            continue;
        }
        const std::string trophy = costs->GetString(name, "Brim23");
        boxes.SetBoxUnlocked(i, m_pState->GetTrophyList().IsCollected(trophy));
    }
}

// Releases every lock and effect from the object list and resets the three slot vectors to one
// null per box, which the other lock methods rely on for indexing.
void BrimChooseBoxScreen::ClearLocks()
{
    ReleaseSlots(m_Locks, GetObjects());
    ReleaseSlots(m_FirstEffects, GetObjects());
    ReleaseSlots(m_SecondEffects, GetObjects());
    const std::size_t n = m_BoxImages.size();
    m_Locks.assign(n, nullptr);
    m_FirstEffects.assign(n, nullptr);
    m_SecondEffects.assign(n, nullptr);
}

// Both effects are cloned for the box, parented to its picture and kept from emitting until
// UpdateUnlockEffects starts them. The slot vectors must already be sized by ClearLocks.
void BrimChooseBoxScreen::AddPendingUnlock(int box)
{
    const std::size_t i = static_cast<std::size_t>(box);
    zyn::TPackedImage * image = m_BoxImages[i].Get();
    m_FirstEffects[i] = CloneOf<zyn::TParticleEmitter>(*m_pRemoveBoxLock);
    m_SecondEffects[i] = CloneOf<zyn::TParticleEmitter>(*m_pRemoveBoxLock2);
    for (zyn::TParticleEmitter * effect : {m_FirstEffects[i].Get(), m_SecondEffects[i].Get()}) {
        effect->SetParent(image);
        effect->GetEmitter().SetEmitting(false);
    }
}

// Rebuilds all locks from the box manager. Unlocked boxes are opaque and locked ones use
// InactiveAlpha. A locked box gets a lock. An unlocked box whose shown flag is clear gets a lock
// plus both effects, except the first box, which is never pending. The new objects are inserted
// with the coin display as reference.
void BrimChooseBoxScreen::RefreshLocks()
{
    ClearLocks();
    const BoxManager & boxes = m_pState->GetBoxManager();
    zyn::TObjectList::Objects added;
    for (int box = 0; box < GetBoxCount(); ++box) {
        const std::size_t i = static_cast<std::size_t>(box);
        zyn::TPackedImage & image = *m_BoxImages[i];
        const bool unlocked = boxes.IsBoxUnlocked(box);
        zyn::SetAlpha(image, unlocked ? 1.0f : m_InactiveAlpha);
        const bool pending = unlocked && box != 0 && !m_pState->GetStateFlag(UnlockShownFlag(boxes.GetBoxName(box)));
        if (unlocked && !pending) {
            continue;
        }
        m_Locks[i] = CloneOf<zyn::TPackedImage>(*m_pLock);
        m_Locks[i]->SetParent(&image);
        added.emplace_back(m_Locks[i].Get());
        if (pending) {
            AddPendingUnlock(box);
            added.emplace_back(m_FirstEffects[i].Get());
            added.emplace_back(m_SecondEffects[i].Get());
        }
    }
    GetObjects().InsertObjects(added, m_pDisplayCoins.Get());
}

// Removes the lock and both effects of a box whose unlock has finished and empties its slots.
void BrimChooseBoxScreen::FinishUnlock(int box)
{
    const std::size_t i = static_cast<std::size_t>(box);
    zyn::TObjectList & objects = GetObjects();
    if (m_Locks[i]) {
        objects.ReleaseObject(m_Locks[i].Get());
    }
    objects.ReleaseObject(m_FirstEffects[i].Get());
    objects.ReleaseObject(m_SecondEffects[i].Get());
    m_Locks[i].Reset();
    m_FirstEffects[i].Reset();
    m_SecondEffects[i].Reset();
}

// The current box's first effect starts only when the row is still. Its shown flag is set at the
// same time, so the next refresh no longer treats the box as pending.
void BrimChooseBoxScreen::UpdateUnlockEffects(float dt)
{
    zyn::TParticleEmitter * current = GetFirstEffect(m_Current);
    if (!m_Sliding && current && !current->GetEmitter().IsEmitting()) {
        StartEffect(*current);
        m_pState->SetStateFlag(UnlockShownFlag(m_pState->GetBoxManager().GetBoxName(m_Current)), true);
        TarnelCore::PlayCue(GetContext(), "location_unlocked");
    }
    for (int box = 0; box < static_cast<int>(m_FirstEffects.size()); ++box) {
        const std::size_t i = static_cast<std::size_t>(box);
        if (!m_FirstEffects[i]) {
            continue;
        }
        const zyn::ParticleEmitter & first = m_FirstEffects[i]->GetEmitter();
        zyn::TParticleEmitter & second = *m_SecondEffects[i];
        // The second effect starts once the first is emitting but no longer alive.
        if (first.IsEmitting() && !first.IsAlive() && !second.GetEmitter().IsEmitting()) {
            StartEffect(second);
        }
        if (!second.GetEmitter().IsEmitting()) {
            continue;
        }
        if (m_Locks[i]) {
            // While the second effect runs, the lock fades by dt over LockFadeTime: 0.5 seconds
            // and dt 0.1 take 0.2 per frame. A zero fade time hides it at once.
            const float alpha = m_LockFadeTime > 0.0f ? zyn::GetAlpha(*m_Locks[i], zyn::e_ValueTerm::Term0) - dt / m_LockFadeTime : 0.0f;
            zyn::SetAlpha(*m_Locks[i], std::max(std::min(alpha, 1.0f), 0.0f));
        }
        // Once the second effect is no longer alive, the unlock is complete and its objects are
        // removed.
        if (!second.GetEmitter().IsAlive()) {
            FinishUnlock(box);
        }
    }
}

// Moves an object's alpha toward 1 or 0 by dt over OfferFadeTime, for example 0.2 per frame for
// 0.25 seconds and dt 0.05; a fade time of zero or less jumps straight there.
void BrimChooseBoxScreen::FadeOffer(zyn::TObject * object, bool in, float dt) const
{
    if (!object) {
        return;
    }
    float alpha = in ? 1.0f : 0.0f;
    if (m_OfferFadeTime > 0.0f) {
        const float step = dt / m_OfferFadeTime;
        alpha = zyn::GetAlpha(*object, zyn::e_ValueTerm::Term0) + (in ? step : -step);
    }
    zyn::SetAlpha(*object, std::max(std::min(alpha, 1.0f), 0.0f));
    // A faded-out button takes no clicks.
    object->SetEnabled(zyn::GetAlpha(*object, zyn::e_ValueTerm::Combined) > 0.0f);
}

void BrimChooseBoxScreen::UpdateUnlockOffer(float dt)
{
    if (!m_pUnlockButton) {
        return;
    }
    bool gift = false;
    bool offer = false;
    // The offer concerns only the current box, and only while it is locked and the row is still. A
    // gift box shows the gift objects; any other box not in the no-offer list shows the coin
    // button and text.
    if (!m_Sliding && HasBox(m_Current) && !m_pState->GetBoxManager().IsBoxUnlocked(m_Current)) {
        const std::string name = m_pState->GetBoxManager().GetBoxName(m_Current);
        gift = IsGiftBox(name);
        offer = gift || !IsNoOfferBox(name);
    }
    FadeOffer(m_pUnlockButton.Get(), offer && !gift, dt);
    FadeOffer(m_pUnlockText.Get(), offer && !gift, dt);
    FadeOffer(m_pUnlockGift.Get(), gift, dt);
    // The gift display follows the gift button and stays hidden when that button does not exist.
    FadeOffer(m_pGiftDisplay.Get(), gift && m_pUnlockGift, dt);
}

void BrimChooseBoxScreen::OnUnlockForCoinsClick()
{
    if (m_Sliding || !HasBox(m_Current)) {
        return;
    }
    // Too few coins shows the message and stays; enough coins leaves the loop with "Upgrade",
    // without this screen spending any coins.
    if (m_pState->GetCoinBalance() < m_pState->GetBoxManager().GetBoxUnlockCost(m_Current)) {
        zyn::MessageDefinition message;
        message.Load(zyn::XmlPath("project/Popups/ToolsShop/TMessage/NotEnoughCoins"), this);
        m_pManager->ShowMessage(message, 0.0);
        return;
    }
    QuitScreenLoop(zyn::ModalResult(std::string("Upgrade")));
}

void BrimChooseBoxScreen::UpdateUnlockCaption()
{
    if (!m_pUnlockButton) {
        return;
    }
    const zyn::RefCounterPtr<zyn::TText> caption = m_pUnlockButton->GetCaption();
    if (!caption) {
        return;
    }
    std::string text = TarnelCore::TextByPath(caption->GetTextId());
    const std::int32_t cost = m_pState->GetBoxManager().GetBoxUnlockCost(m_Current);
    // {amount} becomes the current box's cost with thousands separators, or nothing when the cost
    // is zero.
    zyn::ReplaceAll(text, "{amount}", cost != 0 ? zyn::IntToStringWithThousandsSeparator(cost) : std::string());
    AssignText(caption.Get(), text);
}

// Called on show and on every active frame. CountAsShownIn is given the same flag that the
// IsTipShownOrUp check tests. MustWait holds the popup back until it can show.
void BrimChooseBoxScreen::ShowBoxesTutorial()
{
    if (!m_pTutorialTemplate || !TarnelCore::GameExtraSettingsObserver::Instance().IsTutorialEnabled() ||
        m_pState->IsTipShownOrUp(c_BoxesTutorialFlag) || TarnelCore::TutorialPopup::MustWait(*m_pTutorialTemplate)) {
        return;
    }
    // With a box, the popup points up (direction 0, -1) and is bound to the box's position;
    // without one, it has no direction and no binding.
    zyn::TPackedImage * box = m_Current < GetBoxCount() ? m_BoxImages[static_cast<std::size_t>(m_Current)].Get() : nullptr;
    const zyn::RefCounterPtr<TarnelCore::TutorialPopup> popup = TarnelCore::TutorialPopup::Create(
        std::string(), zyn::PointT<int>(0, box ? -1 : 0), *m_pTutorialTemplate, c_BoxesTutorialId);
    if (box) {
        const zyn::RefCounterPtr<TarnelCore::UIBinding> binding(
            new TarnelCore::DefaultUIBinding(new TarnelCore::PositionBindingTObject(*box)));
        popup->PlaceAt(binding.Get(), c_BoxesTutorialOffset, zyn::PointT<float>(0.5f, 1.0f));
    }
    popup->CountAsShownIn(*m_pState, c_BoxesTutorialFlag);
    popup->ShowModal(*m_pManager);
}

void BrimChooseBoxScreen::RunDebugWord()
{
    const std::string word = zyn::EnterCheat(*m_pManager);
    // Nothing was entered: cheats are not allowed, or the console was cancelled.
    if (!word.empty()) {
        ExecuteDebugWord(word);
    }
}

// Exact words are tested before prefixes, so "unlockallboxes" and "unlockalllevels" are not read
// as "unlock" followed by a box name. A word such as "unlockforest" unlocks the box named
// "forest". An unknown name returns with nothing saved.
void BrimChooseBoxScreen::ExecuteDebugWord(const std::string & word)
{
    BoxManager & boxes = m_pState->GetBoxManager();
    const auto named = [&](const std::string & prefix) {
        return boxes.FindBoxIndex(word.substr(prefix.size()));
    };
    if (word == "unlockallboxes") {
        for (int i = 0; i < boxes.GetBoxCount(); ++i) {
            boxes.SetBoxUnlocked(i, true);
        }
    } else if (word == "unlockalllevels") {
        EnableAllLevels(*m_pState);
    } else if (HasPrefix(word, "unlock")) {
        const int box = named("unlock");
        if (box < 0) {
            return;
        }
        boxes.SetBoxUnlocked(box, true);
        // Clearing the shown flag makes the box pending again, so its unlock effect plays.
        m_pState->SetStateFlag(UnlockShownFlag(boxes.GetBoxName(box)), false);
    } else if (word == "resetallboxes") {
        for (int i = 0; i < boxes.GetBoxCount(); ++i) {
            boxes.ResetBox(i);
            // Resetting every box also clears every shown flag; "resetbox" leaves the flag alone.
            m_pState->SetStateFlag(UnlockShownFlag(boxes.GetBoxName(i)), false);
        }
    } else if (HasPrefix(word, "resetbox")) {
        const int box = named("resetbox");
        if (box < 0) {
            return;
        }
        boxes.ResetBox(box);
    } else if (HasPrefix(word, "tutor")) {
        if (m_pTutorialTemplate) {
            std::vector<std::int32_t> numbers;
            TarnelCore::ParseIntList(word.substr(5), numbers, 0);
            // Exactly two numbers after "tutor" give the popup's direction; any other count gives
            // (0, 0).
            const zyn::PointT<int> direction = numbers.size() == 2 ? zyn::PointT<int>(numbers[0], numbers[1]) : zyn::PointT<int>();
            const zyn::RefCounterPtr<TarnelCore::TutorialPopup> popup =
                TarnelCore::TutorialPopup::Create(std::string(), direction, *m_pTutorialTemplate, c_BoxesTutorialId);
            popup->ShowModal(*m_pManager);
        }
        // The tutorial word returns early: nothing is saved and the locks are not refreshed.
        return;
    } else {
        TarnelCore::GameCheatDebug::ExecuteCommand(*m_pState, word, *m_pManager);
    }
    // Every other word saves the state and asks for the locks to be rebuilt; CalcScene rebuilds
    // them in its next frame.
    m_pState->SaveGameState();
    RequestLocksRefresh();
}

} // namespace Brim
