/*
 * Builds and runs the trophy room: one icon, caption and description per trophy of the list, laid
 * out in pages that slide sideways. The constructor reads the template objects and the layout,
 * builds every trophy's place and the page dots, then positions everything; later page changes
 * only move m_Page and the slide speed, and CalcScene walks m_SlidePosition towards m_Page frame
 * by frame, calling PlaceIcons to shift and fade the icons. The room draws the icons itself, right
 * after "IconsInsertPos", through a projection clipped to the layout window. When the trophy list
 * changes, the places, the count text, the arrows and the active dot are rebuilt.
 */
#include "game/ui/TrophyRoomScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/SwipeGesture.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/services/FormatFraction.h"
#include "game/ui/FloatList.h"
#include "game/ui/PlayCue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TarnelCore {
namespace {

// Once the slide is closer to its page than this, it counts as arrived, and PlaceIcons is no
// longer called each frame.
constexpr float c_SlideTolerance = 0.00001f;

zyn::TScreenSettings RoomSettings()
{
    return zyn::TScreenSettings(zyn::XmlPath(TrophyRoomScreen::c_Path), zyn::e_TScreenType::Screen, nullptr);
}

// Zero counts as not positive too, so a missing or zero setting takes the fallback.
template <class T>
T Positive(T value, T fallback)
{
    return value > 0 ? value : fallback;
}

// Four numbers "left, top, right, bottom"; anything else keeps the fallback.
zyn::RectT<float> ReadRect(const zyn::SettingsNode & node, const std::string & key, const zyn::RectT<float> & fallback)
{
    const std::vector<float> numbers = ReadFloatList(node.GetString(key, std::string()));
    if (numbers.size() != 4) {
        return fallback;
    }
    return zyn::RectT<float>(numbers[0], numbers[1], numbers[2], numbers[3]);
}

zyn::PointT<float> PositionOf(const zyn::TObject & object)
{
    return object.GetGraphic()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term0);
}

void MoveTo(const zyn::TObject & object, const zyn::PointT<float> & position)
{
    object.GetGraphic()->Placement().SetPosition(position, zyn::e_ValueTerm::Term0);
}

void ShiftX(const zyn::TObject & object, float shift)
{
    object.GetGraphic()->Placement().SetTranslationX(shift, zyn::e_ValueTerm::Term0);
}

void ShowText(zyn::TText & object, const std::string & text)
{
    object.SetDetachedFromXml(true);
    object.GetText().SetText(text, false);
}

void SetColorAlpha(zyn::Text & text, float alpha)
{
    // The alpha is truncated into the colour's byte: 0.5 gives 127. ReadLayout keeps the value
    // within 0..1 so the cast cannot wrap.
    zyn::Color color = text.GetColor();
    color.a = static_cast<std::uint8_t>(alpha * 255.0f);
    text.SetColor(color, text.GetColorMode());
}

zyn::RefCounterPtr<zyn::TText> CloneText(const zyn::TText & templateText)
{
    return zyn::RefCounterPtr<zyn::TText>(static_cast<zyn::TText *>(templateText.Clone().Get()));
}

} // namespace

// The order matters: the layout must be read before the icons are built, the page count comes from
// BuildIcons before the dots and arrows use it, and PlaceIcons needs the places built.
TrophyRoomScreen::TrophyRoomScreen(zyn::GameContext & context, zyn::ProgressInfo progress, TrophyList & trophies)
    : TModalScreen(context, progress, RoomSettings()), m_pTrophies(&trophies)
{
    FindObjects();
    ReadLayout();
    zyn::MakeClipProjection(GetWorldProjection(), m_Layout.window, m_pWindowProjection);
    BuildIcons();
    BuildPageDots();
    PlaceIcons();
    UpdateArrows();
    UpdateActiveDot();
    m_pSwipe = new zyn::SwipeGesture(*this, true);
    m_pSwipe->AddSink(*this);
    m_pTrophies->AddSink(*this);
}

// Removes the two sinks that the constructor added.
TrophyRoomScreen::~TrophyRoomScreen()
{
    m_pTrophies->RemoveSink(*this);
    m_pSwipe->RemoveSink(*this);
}

// Get is used for the objects the room cannot work without, Find for the optional arrows, dots and
// insert position, which stay null when missing.
void TrophyRoomScreen::FindObjects()
{
    const zyn::TObjectList & objects = GetObjects();
    objects.GetTypedObject("Icon", m_pIcon);
    objects.GetTypedObject("IconCaption", m_pIconCaption);
    objects.GetTypedObject("IconText", m_pIconText);
    objects.FindTypedObject("IconsInsertPos", m_pInsertPos);
    objects.FindTypedObject("Left", m_pLeft);
    objects.FindTypedObject("Right", m_pRight);
    objects.GetTypedObject("Numbers", m_pNumbers);
    objects.FindTypedObject("Dot", m_pDot);
    objects.FindTypedObject("ActiveDot", m_pActiveDot);
    for (zyn::TObject * templateObject : {static_cast<zyn::TObject *>(m_pIcon.Get()),
                                          static_cast<zyn::TObject *>(m_pIconCaption.Get()),
                                          static_cast<zyn::TObject *>(m_pIconText.Get())}) {
        // The templates only give nodes and positions to copy; the copies are what is drawn, so
        // the templates are hidden.
        templateObject->SetEnabled(false);
    }
}

void TrophyRoomScreen::ReadLayout()
{
    const zyn::RefCounterPtr<zyn::SettingsNode> properties = GetPropertiesNode();
    const Layout defaults;
    // Columns, rows, xStep and the slide time fall back to their defaults when not positive,
    // because the page count, the fade and the slide speed divide by them; yStep and the offsets
    // may be zero or negative.
    m_Layout.columns = Positive(properties->GetInt("ColumnsCount", defaults.columns), defaults.columns);
    m_Layout.rows = Positive(properties->GetInt("RowsCount", defaults.rows), defaults.rows);
    m_Layout.xStep = Positive(properties->GetFloat("XStep", defaults.xStep), defaults.xStep);
    m_Layout.yStep = properties->GetFloat("YStep", defaults.yStep);
    m_Layout.capTextOffset = properties->GetFloat("CapTextOffset", defaults.capTextOffset);
    m_Layout.captionYOffset = properties->GetFloat("CaptionYOffset", defaults.captionYOffset);
    m_Layout.dotOffset = properties->GetFloat("DotOffset", defaults.dotOffset);
    m_Layout.pageSlideTime = Positive(properties->GetFloat("PageSlideTime", defaults.pageSlideTime), defaults.pageSlideTime);
    // Kept within an opacity, so that the colour's alpha byte is always a byte.
    m_Layout.notCollectedAlpha =
        std::clamp(properties->GetFloat("NotCollectedAlpha", defaults.notCollectedAlpha), 0.0f, 1.0f);
    m_Layout.window = ReadRect(*properties, "Window", defaults.window);
}

std::string TrophyRoomScreen::FormatTrophyCount(const TrophyList & trophies)
{
    const TrophyList::Trophies & listed = trophies.GetTrophies();
    // Only trophies in the list are counted, so a collected id that is no longer listed does not
    // raise the count.
    const auto collected = std::count_if(listed.begin(), listed.end(), [&trophies](const auto & trophy) {
        return trophies.IsCollected(trophy->GetName());
    });
    return FormatFraction(static_cast<int>(collected), static_cast<int>(listed.size()));
}

void TrophyRoomScreen::BuildIcons()
{
    const TrophyList::Trophies & listed = m_pTrophies->GetTrophies();
    // The product is taken in long long so that large counts from the settings cannot overflow
    // int.
    const long long perPage = static_cast<long long>(m_Layout.columns) * m_Layout.rows;
    // Rounds up: 20 trophies with 3 columns of 2 rows, 6 per page, give (20 + 5) / 6 = 4 pages. An
    // empty list gives 0 pages.
    m_PageCount = static_cast<int>((static_cast<long long>(listed.size()) + perPage - 1) / perPage);
    // Cleared first, because OnTrophyListChanged calls this again on a room that already has
    // places.
    m_Places.clear();
    m_Places.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        m_Places.push_back(BuildPlace(*listed[i], static_cast<int>(i)));
    }
    m_pNumbers->SetEnabled(true);
    ShowText(*m_pNumbers, FormatTrophyCount(*m_pTrophies));
}

TrophyRoomScreen::TrophyPlace TrophyRoomScreen::BuildPlace(const TrophyInfo & trophy, int index)
{
    const std::string id = trophy.GetName();
    const bool collected = m_pTrophies->IsCollected(id);
    const std::string source = m_pIcon->GetObjectNode().GetString("Source", std::string());
    std::string collectedSource = source;
    // The collected icon uses the template's source with each "_d" turned into "_a".
    zyn::ReplaceAll(collectedSource, "_d", "_a");
    // The grid fills column by column: with 2 rows, index 5 lands in column 2, row 1, so it is
    // offset by (2 * xStep, yStep) from the template icon.
    const zyn::PointT<float> step(static_cast<float>(index / m_Layout.rows) * m_Layout.xStep,
                                  static_cast<float>(index % m_Layout.rows) * m_Layout.yStep);

    TrophyPlace place;
    const zyn::RefCounterPtr<zyn::TImage> icon(new zyn::TImage(*this, m_pIcon->GetObjectNode(), collected ? collectedSource : source,
                                                               id + (collected ? "_a" : "_d")));
    MoveTo(*icon, PositionOf(*m_pIcon) + step);
    (collected ? place.collected : place.notCollected) = icon;

    place.caption = CloneText(*m_pIconCaption);
    MoveTo(*place.caption, PositionOf(*m_pIconCaption) + step + zyn::PointT<float>(0.0f, m_Layout.captionYOffset));
    ShowText(*place.caption, trophy.GetTitle());

    place.description = CloneText(*m_pIconText);
    // Read after the caption's text is set, so the description starts below however tall the title
    // turned out to be.
    const float captionBottom = place.caption->GetGraphic()->GetPlacementRect(true).bottom;
    MoveTo(*place.description,
           zyn::PointT<float>(PositionOf(*m_pIconText).x + step.x, captionBottom + m_Layout.capTextOffset));
    ShowText(*place.description, trophy.GetText());

    // Only the texts are dimmed here; a trophy that is not collected gets its own "_d" icon
    // instead.
    if (!collected) {
        SetColorAlpha(place.caption->GetText(), m_Layout.notCollectedAlpha);
        SetColorAlpha(place.description->GetText(), m_Layout.notCollectedAlpha);
    }
    return place;
}

void TrophyRoomScreen::BuildPageDots()
{
    // Without a "Dot" template or with no pages there are no dots, and GetPageDots stays empty.
    if (!m_pDot || m_PageCount == 0) {
        return;
    }
    // The row is centred on the template dot: 4 pages with dotOffset 10 give spread 15, so the
    // dots sit at -15, -5, +5 and +15 from its x.
    const float spread = static_cast<float>(m_PageCount - 1) * m_Layout.dotOffset * 0.5f;
    const zyn::PointT<float> first = PositionOf(*m_pDot) - zyn::PointT<float>(spread, 0.0f);
    m_Dots.push_back(m_pDot);
    zyn::TObjectList::Objects clones;
    for (int page = 1; page < m_PageCount; ++page) {
        const zyn::RefCounterPtr<zyn::TImage> dot = m_pDot->Clone(std::string(), m_pDot->GetSpriteName());
        m_Dots.push_back(dot);
        clones.push_back(dot.Get());
    }
    for (std::size_t page = 0; page < m_Dots.size(); ++page) {
        MoveTo(*m_Dots[page], first + zyn::PointT<float>(static_cast<float>(page) * m_Layout.dotOffset, 0.0f));
    }
    // The clones are added to the screen's object list next to the template dot.
    GetObjects().InsertObjects(clones, m_pDot.Get());
    // The arrows stay outside the row of dots.
    if (m_pLeft) {
        ShiftX(*m_pLeft, -spread);
    }
    if (m_pRight) {
        ShiftX(*m_pRight, spread);
    }
}

void TrophyRoomScreen::PlaceIcons()
{
    // left and right are the x of the first and last column of the shown page when the slide is at
    // 0.
    const float left = PositionOf(*m_pIcon).x;
    const float right = left + static_cast<float>(m_Layout.columns - 1) * m_Layout.xStep;
    // One page is columns * xStep wide: at slide position 0.5 with 3 columns of step 100
    // everything moves 150 to the left. The full shift is passed to each object every call.
    const float shift = -m_SlidePosition * static_cast<float>(m_Layout.columns) * m_Layout.xStep;
    for (const TrophyPlace & place : m_Places) {
        const zyn::TImage & icon = place.Icon();
        for (const zyn::TObject * object : {static_cast<const zyn::TObject *>(&icon),
                                            static_cast<const zyn::TObject *>(place.caption.Get()),
                                            static_cast<const zyn::TObject *>(place.description.Get())}) {
            ShiftX(*object, shift);
        }
        const float x = PositionOf(icon).x + shift;
        float alpha = 1.0f;
        // Outside the shown columns an icon fades over one column. Continuing the example, column
        // 1 ends up at left - 50 and gets alpha 0.5; column 0 at left - 150 gives -0.5 and is
        // clamped to 0.
        if (x < left) {
            alpha = 1.0f - (left - x) / m_Layout.xStep;
        } else if (x > right) {
            alpha = 1.0f - (x - right) / m_Layout.xStep;
        }
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        icon.GetSprite()->SetAlpha(alpha, zyn::e_ValueTerm::Term0);
        place.caption->GetText().SetAlpha(alpha, zyn::e_ValueTerm::Term0);
        place.description->GetText().SetAlpha(alpha, zyn::e_ValueTerm::Term0);
    }
}

// With no pages both arrows are grayed, since page 0 is both the first and the last.
void TrophyRoomScreen::UpdateArrows()
{
    if (m_pLeft) {
        m_pLeft->SetGrayed(m_Page == 0);
    }
    if (m_pRight) {
        m_pRight->SetGrayed(m_Page + 1 >= m_PageCount);
    }
}

void TrophyRoomScreen::UpdateActiveDot()
{
    // The bounds check covers rooms without dots and a page count that changed after the dots were
    // built.
    if (m_pActiveDot && m_Page < static_cast<int>(m_Dots.size())) {
        MoveTo(*m_pActiveDot, PositionOf(*m_Dots[m_Page]));
    }
}

void TrophyRoomScreen::ChangePage(int delta)
{
    if (m_PageCount == 0) {
        return;
    }
    // The sum is taken in long long so that a large delta cannot overflow before it is clamped.
    const long long wanted = static_cast<long long>(m_Page) + delta;
    const int page = static_cast<int>(std::clamp<long long>(wanted, 0, m_PageCount - 1));
    if (page == m_Page) {
        return;
    }
    m_Page = page;
    PlaceIcons();
    UpdateArrows();
    UpdateActiveDot();
    // However far the slide, it takes one slide time.
    const float distance = std::fabs(static_cast<float>(m_Page) - m_SlidePosition);
    m_SlideSpeed = std::max(1.0f, distance) / m_Layout.pageSlideTime;
}

void TrophyRoomScreen::CalcScene()
{
    const float dt = GetClock().GetTimeDelta();
    const float target = static_cast<float>(m_Page);
    const float distance = target - m_SlidePosition;
    if (std::fabs(distance) >= c_SlideTolerance) {
        const float step = m_SlideSpeed * dt;
        // The last step snaps onto the target, so the slide never overshoots and the tolerance
        // check ends it on the next frame.
        m_SlidePosition = std::fabs(distance) <= step ? target : m_SlidePosition + std::copysign(step, distance);
        PlaceIcons();
    }
    // The room updates its own captions and descriptions, since it also draws them itself in
    // DrawIcons.
    for (const TrophyPlace & place : m_Places) {
        place.caption->CalcScene(dt);
        place.description->CalcScene(dt);
    }
    TModalScreen::CalcScene();
}

void TrophyRoomScreen::RenderObjects()
{
    // Objects are drawn in list order. Those listed after "IconsInsertPos" appear over the
    // trophies; without that object the trophies are not drawn at all.
    for (const zyn::RefCounterPtr<zyn::TObjectBase> & entry : GetObjects().GetObjectVector()) {
        zyn::TObject * object = dynamic_cast<zyn::TObject *>(entry.Get());
        if (!object || !zyn::IsObjectProcessed(*object, GetContext())) {
            continue;
        }
        object->Render();
        if (object == m_pInsertPos.Get()) {
            DrawIcons();
        }
    }
}

void TrophyRoomScreen::DrawIcons()
{
    zyn::Renderer & renderer = GetRenderer();
    // The clipped projection cuts the trophies to the layout window while they slide; the previous
    // one is set back afterwards.
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(m_pWindowProjection.Get());
    // All icons are drawn before any text, and descriptions before captions, so no icon covers a
    // neighbour's text.
    for (const TrophyPlace & place : m_Places) {
        if (place.collected) {
            place.collected->Render();
        }
    }
    for (const TrophyPlace & place : m_Places) {
        if (place.notCollected) {
            place.notCollected->Render();
        }
    }
    for (const TrophyPlace & place : m_Places) {
        place.description->Render();
    }
    for (const TrophyPlace & place : m_Places) {
        place.caption->Render();
    }
    renderer.SetWorldProjection(previous.Get());
}

void TrophyRoomScreen::ClickPageDot(const zyn::PointT<int> & windowPoint)
{
    const zyn::PointT<float> point = GetCoordConv().WindowToWorld(windowPoint);
    for (std::size_t page = 0; page < m_Dots.size(); ++page) {
        const zyn::RectT<float> rect = m_Dots[page]->GetSprite()->GetPlacementRect(true);
        // The rectangle is half open, so a point on the shared edge of two touching dots hits only
        // one of them.
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) {
            // The delta is the distance from the shown page, so the room goes straight to the
            // clicked dot's page. The cue also plays when the dot belongs to the page already
            // shown.
            ChangePage(static_cast<int>(page) - m_Page);
            PlayCue(GetContext(), "choose_menu");
            return;
        }
    }
}

bool TrophyRoomScreen::IsArrowPressed() const
{
    for (const zyn::TButton * arrow : {m_pLeft.Get(), m_pRight.Get()}) {
        // Lets OnMouseButtonUp ignore the release that completes an arrow click, so that release
        // cannot also hit a page dot.
        if (arrow && arrow->GetButtonState() == zyn::e_TButtonState::Pressed) {
            return true;
        }
    }
    return false;
}

void TrophyRoomScreen::OnButtonClick(zyn::TButton & button)
{
    if (&button == m_pLeft.Get()) {
        ChangePage(-1);
        return;
    }
    if (&button == m_pRight.Get()) {
        ChangePage(1);
        return;
    }
    // Any button other than the arrows goes to the base screen's handling.
    HandleUnknownButtonClick(button);
}

void TrophyRoomScreen::OnGesture(zyn::Gesture &, const zyn::GestureEvent & event)
{
    if (event.horizontal != 0) {
        // The value is passed on as the delta and ChangePage clamps it, so a swipe past the first
        // or last page does nothing.
        ChangePage(event.horizontal);
    }
}

void TrophyRoomScreen::OnMouseButtonUp(zyn::MouseInput &, const zyn::MouseInputButtonEvent & event)
{
    if (event.GetButton() != zyn::e_MouseButton::Left || IsArrowPressed()) {
        return;
    }
    ClickPageDot(event.GetHitTestInfo().GetMousePosition());
}

void TrophyRoomScreen::OnTouchesEnded(zyn::TouchInput &, const std::vector<zyn::TouchInfo> & touches)
{
    // Only the first ended touch is tested against the dots.
    const auto ended = std::find_if(touches.begin(), touches.end(), [](const zyn::TouchInfo & touch) {
        return touch.GetTouchPhase() == zyn::e_TouchPhase::Ended;
    });
    if (ended != touches.end()) {
        ClickPageDot(ended->GetHitTestInfo().GetMousePosition());
    }
}

void TrophyRoomScreen::OnTrophyListChanged(TrophyList &)
{
    // The page dots are not rebuilt, so their number stays as it was when the room was built.
    BuildIcons();
    PlaceIcons();
    UpdateArrows();
    UpdateActiveDot();
}

void TrophyRoomScreen::Recreate(zyn::ProgressInfo progress)
{
    const zyn::RefCounterPtr<TrophyRoomScreen> replacement(new TrophyRoomScreen(GetContext(), progress, *m_pTrophies));
    HandleRecreate(replacement.Get());
}

} // namespace TarnelCore
