/*
 * Runs a horizontal row of picture thumbnails for the picture list task. When the collector
 * changes, it builds one thumbnail and one count text per list item, then lays out as many as fit
 * and puts the rest in m_Pending. Each found object either updates that item's count or starts its
 * fade-out. Each frame, UpdateItems slides the row left to close gaps, advances the fades, and
 * fills free space at the end with pending items that fade in. m_Thumbnails and m_Counters stay
 * parallel by item index, and m_Shown holds the row in display order.
 */
#include "game/search/PictureListHOPanel.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TText.h"
#include "game/locations/LocObject.h"
#include "game/search/GameStarSupport.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/services/PositionBindingTObject.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

const char c_Node[] = "project/Screens/GameUI/HOModi/TPanel/PictureList";
const zyn::PointT<float> c_DefaultThumbnailSize(64.0f, 64.0f);
constexpr float c_DefaultMinIndent = 20.0f;
constexpr zyn::e_ValueTerm c_Term = zyn::e_ValueTerm::Term0;

std::string CountText(int count)
{
    return std::to_string(count) + "x";
}

void Remove(std::vector<int> & items, int item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

zyn::RefCounterPtr<zyn::SettingsNode> GetSample(const char * name)
{
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    zyn::ResourceLoader::Instance().Settings().GetSettingsNode(zyn::XmlPath(std::string(c_Node) + "/" + name), node);
    return node;
}

} // namespace

PictureListHOPanel::PictureListHOPanel(zyn::Screen & screen, zyn::ProgressInfo progress)
    : HOPanel(screen, c_Node, progress), m_Width(GetPanel().GetWidth())
{
    const std::string properties = std::string(c_Node) + "/Properties";
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(properties);
    // Times and speeds that are not above 0 would leave a fade or a slide unfinished for ever.
    SetFadeSpeed(1.0f / ReadPositiveFloat(properties, "FadeTime", 1.0f));
    m_SlideSpeed = ReadPositiveFloat(properties, "SlideSpeed", 50.0f);
    // A thumbnail of no size and an indent below 0 could leave a place of no width, which
    // would make the row endless; each is read as its limit tells the game maker.
    m_ThumbnailSize = settings->GetValue("ThumbnailSize", c_DefaultThumbnailSize);
    // The test is written as a negation so that a NaN size also falls back to the default.
    if (!(m_ThumbnailSize.x > 0.0f && m_ThumbnailSize.y > 0.0f)) {
        m_ThumbnailSize = c_DefaultThumbnailSize;
    }
    const float readIndent = settings->GetFloat("ThumbnailMinIndent", c_DefaultMinIndent);
    // A NaN indent also fails the comparison and becomes 0.
    const float indent = readIndent > 0.0f ? readIndent : 0.0f;
    const float width = m_ThumbnailSize.x;
    // Example: width 500, thumbnail 64, indent 20 gives 500 / 84 = 5 places; free = 500 - 320 =
    // 180, spacing = floor(180 / 6) = 30, margin = (180 - 4 * 30) / 2 = 30, so the row spans
    // exactly 500. With 0 places, spacing and margin both come out at about the full width, so
    // Fits rejects every position and all items wait.
    m_Places = std::max(static_cast<int>(m_Width / (width + indent)), 0);
    const float free = m_Width - static_cast<float>(m_Places) * width;
    m_Spacing = std::floor(free / static_cast<float>(m_Places + 1));
    m_Margin = (free - static_cast<float>(m_Places - 1) * m_Spacing) * 0.5f;
    m_pSoundThumbIn = FindSound("SoundHOThumbIn");
    m_pSoundThumbOut = FindSound("SoundHOThumbOut");
}

PictureListHOPanel::~PictureListHOPanel() = default;

void PictureListHOPanel::CreateItemBinding(zyn::RefCounterPtr<PositionBinding> & binding) const
{
    // The first thumbnail anchors the item binding; when no thumbnails are built, the binding is
    // null.
    binding = m_Thumbnails.empty() ? nullptr : new PositionBindingTObject(*m_Thumbnails.front());
}

void PictureListHOPanel::OnCollectorChanged()
{
    // m_Pending is cleared before LayoutThumbnails refills it, and BuildThumbnails must replace
    // the thumbnails that the layout indexes.
    CountListObjects();
    m_Pending.clear();
    BuildThumbnails();
    LayoutThumbnails();
}

int PictureListHOPanel::GetRemainingCount(int item) const
{
    const SearchPoolHOCollector & collector = *GetListCollector();
    // An item index is a position in the collector's search list; the remaining count comes from
    // the entry at that position.
    return collector.GetRemainingCount(collector.GetSearchList()[static_cast<std::size_t>(item)]);
}

void PictureListHOPanel::ReleaseThumbnails()
{
    // Counts are released before their parent thumbnails. Every index vector is cleared because
    // its numbers point into the vectors being emptied.
    zyn::TObjectList & objects = GetPanel().GetObjects();
    for (const auto & counter : m_Counters) {
        objects.ReleaseObject(counter.Get());
    }
    for (const auto & thumbnail : m_Thumbnails) {
        objects.ReleaseObject(thumbnail.Get());
    }
    m_Thumbnails.clear();
    m_Counters.clear();
    m_Shown.clear();
    m_FadingOut.clear();
    m_FadingIn.clear();
    m_CountersFadingOut.clear();
}

void PictureListHOPanel::BuildThumbnails()
{
    ReleaseThumbnails();
    const SearchPoolHOCollector * collector = GetListCollector();
    // With no list collector, the panel stays empty after the release.
    if (!collector) {
        return;
    }
    const zyn::RefCounterPtr<zyn::SettingsNode> imageNode = GetSample("SampleImage");
    const zyn::RefCounterPtr<zyn::SettingsNode> counterNode = GetSample("SampleCounterText");
    zyn::Screen & screen = GetPanel().GetScreen();
    zyn::TObjectList & objects = GetPanel().GetObjects();
    zyn::TObjectList::Objects thumbnails;
    for (int item = 0; item < collector->GetItemCount(); ++item) {
        const zyn::RefCounterPtr<zyn::TImage> thumbnail(
            new zyn::TImage(screen, *imageNode, collector->GetItemPicture(item), std::string()));
        zyn::Sprite & sprite = *thumbnail->GetSprite();
        const float width = static_cast<float>(sprite.GetWidth());
        const float height = static_cast<float>(sprite.GetHeight());
        // Only pictures larger than the box are scaled, uniformly by the smaller ratio. For
        // example, a 128x64 picture in a 64x64 box gets min(0.5, 1) = 0.5 and becomes 64x32, while
        // smaller pictures keep their size.
        if (width > m_ThumbnailSize.x || height > m_ThumbnailSize.y) {
            const float scale = std::min(m_ThumbnailSize.x / width, m_ThumbnailSize.y / height);
            sprite.SetScaling(scale, scale, c_Term);
        }
        const zyn::RefCounterPtr<zyn::TText> counter(new zyn::TText(screen, *counterNode));
        counter->SetDetachedFromXml(true);
        const int remaining = GetRemainingCount(item);
        // A count is shown only from 2 up, so a single remaining object gets no "1x".
        counter->SetEnabled(remaining >= 2);
        counter->GetText().SetText(CountText(remaining), false);
        // Each count is parented to its thumbnail and added at once; the thumbnails are gathered
        // and added together after the loop.
        counter->SetParent(thumbnail.Get());
        zyn::AddObjects({counter}, objects);
        m_Thumbnails.push_back(thumbnail);
        m_Counters.push_back(counter);
        thumbnails.push_back(thumbnail);
    }
    zyn::AddObjects(thumbnails, objects);
}

bool PictureListHOPanel::Fits(float x) const
{
    // A thumbnail starting at x, plus the right margin, must stay within the width. With width
    // 500, size 64 and margin 30, x = 406 fits (500 >= 500) and x = 407 does not.
    return m_Width >= m_ThumbnailSize.x + x + m_Margin;
}

float PictureListHOPanel::GetThumbnailX(int item) const
{
    return m_Thumbnails[item]->GetSprite()->Placement().GetPositionTerm(c_Term).x;
}

void PictureListHOPanel::PlaceThumbnail(int item, float x) const
{
    m_Thumbnails[item]->GetSprite()->Placement().SetPositionX(x, c_Term);
}

void PictureListHOPanel::ShowItem(int item)
{
    // Appends the item to the row and gives the collector a position binding on this item's
    // thumbnail.
    m_Shown.push_back(item);
    const zyn::RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(*m_Thumbnails[item]));
    GetListCollector()->ActivateItem(this, item, binding.Get());
}

void PictureListHOPanel::LayoutThumbnails()
{
    m_Shown.clear();
    float x = m_Margin;
    bool fits = true;
    for (int item = 0; item < static_cast<int>(m_Thumbnails.size()); ++item) {
        zyn::TImage & thumbnail = *m_Thumbnails[item];
        zyn::TText & counter = *m_Counters[item];
        // Alpha is reset because an earlier fade may have left it partial.
        SetAlpha(GraphicOf(thumbnail), 1.0f);
        // Done items are hidden and take no slot.
        if (GetListCollector()->IsItemDone(item)) {
            thumbnail.SetEnabled(false);
            counter.SetEnabled(false);
            continue;
        }
        // Once a position fails, fits stays false for every later item, so the row has no holes
        // and the rest wait in m_Pending. Hidden items still get an x past the edge.
        fits = fits && Fits(x);
        thumbnail.SetEnabled(fits);
        counter.SetEnabled(fits && GetRemainingCount(item) >= 2);
        PlaceThumbnail(item, x);
        x += m_ThumbnailSize.x + m_Spacing;
        if (fits) {
            ShowItem(item);
        } else {
            m_Pending.insert(item);
        }
    }
}

void PictureListHOPanel::OnSearchObjectCollected(HOCollector & /*collector*/, int item)
{
    const SearchPoolHOCollector * collector = GetListCollector();
    if (!collector) {
        return;
    }
    CountCollected();
    // An item with objects left only updates its count text. At one remaining or fewer, the count
    // fades out: with three to find, "2x" shows after the first find, and the count fades after
    // the second.
    if (!collector->IsItemDone(item)) {
        const int remaining = GetRemainingCount(item);
        m_Counters[item]->GetText().SetText(CountText(remaining), false);
        if (remaining <= 1) {
            m_CountersFadingOut.push_back(item);
        }
        return;
    }
    // A done item that was never in the row is only dropped from the waiting set.
    if (std::find(m_Shown.begin(), m_Shown.end(), item) == m_Shown.end()) {
        m_Pending.erase(item);
        return;
    }
    PlaySound(m_pSoundThumbOut.Get(), true);
    Remove(m_Shown, item);
    m_FadingOut.push_back(item);
    // A thumbnail still fading in is removed from m_FadingIn, so it is not pushed toward 1 while
    // it fades out.
    Remove(m_FadingIn, item);
}

void PictureListHOPanel::UpdateItems(float dt)
{
    // The slide runs before the fill, so FillFreeSpace measures from this frame's positions.
    UpdateSlide(dt);
    UpdateFades(dt);
    FillFreeSpace();
}

void PictureListHOPanel::UpdateSlide(float dt)
{
    // Each shown thumbnail is compared with its slot. The first one right of its slot moves left
    // by at most m_SlideSpeed * dt, along with every thumbnail of that index or higher, so one gap
    // closes at a time. Example: slot 94, x 188, speed 50, dt 0.1 gives a shift of min(5, 94) = 5.
    float target = m_Margin;
    for (const int item : m_Shown) {
        const float excess = GetThumbnailX(item) - target;
        if (excess > 0.0f) {
            const float shift = std::min(m_SlideSpeed * dt, excess);
            for (int later = item; later < static_cast<int>(m_Thumbnails.size()); ++later) {
                PlaceThumbnail(later, GetThumbnailX(later) - shift);
            }
            return;
        }
        target += m_ThumbnailSize.x + m_Spacing;
    }
}

void PictureListHOPanel::UpdateFades(float dt)
{
    const float step = GetFadeSpeed() * dt;
    for (auto counter = m_CountersFadingOut.begin(); counter != m_CountersFadingOut.end();) {
        // A count fading out leaves this list at alpha 0 but stays enabled.
        const bool gone = FadeToward(GraphicOf(*m_Counters[*counter]), step, 0.0f);
        counter = gone ? m_CountersFadingOut.erase(counter) : std::next(counter);
    }
    for (auto fading = m_FadingOut.begin(); fading != m_FadingOut.end();) {
        zyn::TImage & thumbnail = *m_Thumbnails[*fading];
        zyn::TText & counter = *m_Counters[*fading];
        const bool gone = FadeToward(GraphicOf(thumbnail), step, 0.0f);
        const float alpha = GetAlpha(GraphicOf(thumbnail));
        // The count never stays brighter than its fading thumbnail.
        if (GetAlpha(GraphicOf(counter)) > alpha) {
            SetAlpha(GraphicOf(counter), alpha);
        }
        if (!gone) {
            ++fading;
            continue;
        }
        thumbnail.SetEnabled(false);
        counter.SetEnabled(false);
        fading = m_FadingOut.erase(fading);
        // Completion is reported only after a fade-out ends and the collector is finished, so the
        // last thumbnail has disappeared first.
        if (GetCollector()->IsFinished()) {
            ReportCompleted();
        }
    }
    for (auto fading = m_FadingIn.begin(); fading != m_FadingIn.end();) {
        const bool shown = FadeToward(GraphicOf(*m_Thumbnails[*fading]), step, 1.0f);
        // Only the thumbnail decides when an item leaves m_FadingIn; a count that was not made
        // transparent is already at 1.
        FadeToward(GraphicOf(*m_Counters[*fading]), step, 1.0f);
        fading = shown ? m_FadingIn.erase(fading) : std::next(fading);
    }
}

void PictureListHOPanel::FillFreeSpace()
{
    // New thumbnails start one slot after the last shown thumbnail's current x, or at the margin
    // when the row is empty.
    float x = m_Shown.empty() ? m_Margin : GetThumbnailX(m_Shown.back()) + m_ThumbnailSize.x + m_Spacing;
    if (m_Width <= x + m_Spacing) {
        return;
    }
    // Pending items enter in ascending item order while their positions fit; each starts
    // transparent and fades in.
    while (!m_Pending.empty() && Fits(x)) {
        const int item = *m_Pending.begin();
        m_Pending.erase(m_Pending.begin());
        zyn::TImage & thumbnail = *m_Thumbnails[item];
        thumbnail.SetEnabled(true);
        PlaceThumbnail(item, x);
        SetAlpha(GraphicOf(thumbnail), 0.0f);
        m_FadingIn.push_back(item);
        if (GetRemainingCount(item) >= 2) {
            m_Counters[item]->SetEnabled(true);
            SetAlpha(GraphicOf(*m_Counters[item]), 0.0f);
        }
        x += m_ThumbnailSize.x + m_Spacing;
        ShowItem(item);
        PlaySound(m_pSoundThumbIn.Get(), true);
    }
}

} // namespace TarnelCore
