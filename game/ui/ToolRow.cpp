/*
 * Builds and drives the in-level row of tools on a panel: for every record of the tool manager one
 * entry of apply and buy buttons, three state images, a "tool is active" particle effect, an
 * optional special-search effect and an optional "Trail_" emitter found in the panel. Update,
 * called with the time step, first moves running trails toward the trail target and then brings
 * each entry's caption, font, graying and state image in line with the held amount. Clicks apply a
 * held tool or open a ToolIngamePopup, and tooltips and tutorials point at the entries' buttons
 * through position bindings. The row is the sink of every button it makes and removes itself from
 * them in the destructor.
 */
#include "game/ui/ToolRow.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/Graphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/StringUtils.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TText.h"
#include "engine/tobjects/Tooltip.h"
#include "game/flow/GameState.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/services/PositionBindingTObject.h"
#include "game/services/ProjectText.h"
#include "game/ui/OfferTutorial.h"
#include "game/ui/ToolIngamePopup.h"
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <cmath>

namespace TarnelCore {
namespace {

const zyn::PointT<int> c_ToolTutorialDirection(1, 1);
const zyn::PointT<float> c_ToolTutorialOffset(-40, -45);


// Null, without an exception, for an empty name or a font that cannot be had.
zyn::RefCounterPtr<zyn::BitmapFont> LoadFont(zyn::GameContext & context, const std::string & name)
{
    // A failing GetFont is caught and leaves the pointer null, so a font named wrongly only turns
    // off the font switching.
    zyn::RefCounterPtr<zyn::BitmapFont> font;
    if (name.empty()) {
        return font;
    }
    try {
        context.GetFontManager().GetFont(name, font);
    } catch (const zyn::Exception &) {
        font.Reset();
    }
    return font;
}

zyn::RefCounterPtr<zyn::SettingsNode> Sample(const zyn::SettingsNode & panel, const std::string & name)
{
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    // Samples are looked up under the panel node's "Samples" child, for example
    // "Samples/ApplyToolButton".
    panel.GetExistingChild("Samples/" + name, false, node);
    return node;
}

void PlaceAt(zyn::TObject & object, float x)
{
    // Only the X translation is set, so every entry keeps the sample's other placement and the
    // entries differ by x alone.
    object.GetGraphic()->Placement().SetTranslationX(x, zyn::e_ValueTerm::Term0);
}

void SetCaption(zyn::TButton & button, std::int32_t amount)
{
    const zyn::RefCounterPtr<zyn::TText> caption = button.GetCaption();
    // A button made without a caption shows no amount.
    if (caption) {
        // The count is the program's: a change of language must not bring back the
        // description's text.
        caption->SetDetachedFromXml(true);
        caption->GetText().SetText(zyn::ToString(amount), false);
    }
}

// Below this a traveller never moves, so a trail that slow would never end.
constexpr float c_LeastTrailSpeed = 0.00001f;

} // namespace

ToolRow::ToolRow(zyn::TPanel & ui, GameState & state, zyn::ScreenManager & manager, TutorialPopup * tutorialTemplate,
                 zyn::Tooltip & tooltip, const zyn::TImage & trailTarget)
    : m_Panel(ui), m_GameState(state), m_Manager(manager), m_pTutorialTemplate(tutorialTemplate), m_Tooltip(tooltip),
      m_TrailTarget(trailTarget)
{
    // The screen is captured so that every tutorial offer names the panel's screen as its caller.
    const zyn::Screen * caller = &ui.GetScreen();
    const auto tutorial = [caller](const char * id, const zyn::PointT<int> & direction, const zyn::PointT<float> & offset) {
        // Each tutorial's flag is its id with "_shown" added, as in "tutorial_tools" and
        // "tutorial_tools_shown".
        return Tutorial{TutorialOffer{id, direction, offset, caller}, std::string(id) + "_shown"};
    };
    // A tool's tooltip stands above its apply button (see UpdateTooltip).
    m_Tooltip.SetTooltipBindPos(zyn::PointT<float>(0.5f, 1.0f));
    // m_Tutorials is indexed by TutorialIndex values such as ToolsTutorial and MagnifierTutorial,
    // so the positions in this list have to agree with those values.
    m_Tutorials = {tutorial("tutorial_tools", c_ToolTutorialDirection, c_ToolTutorialOffset),
                   tutorial("tutorial_starobject", zyn::PointT<int>(-1, 1), zyn::PointT<float>()),
                   tutorial("tutorial_starobject_tools", c_ToolTutorialDirection, c_ToolTutorialOffset),
                   tutorial("tutorial_buytool1", c_ToolTutorialDirection, c_ToolTutorialOffset),
                   tutorial("tutorial_lantern", c_ToolTutorialDirection, c_ToolTutorialOffset),
                   tutorial("tutorial_magnifier", c_ToolTutorialDirection, c_ToolTutorialOffset)};
    const zyn::SettingsNode & node = ui.GetObjectNode();
    zyn::GameContext & context = ui.GetScreen().GetContext();
    m_pActiveFont = LoadFont(context, node.GetString("Properties/ToolFontActive", std::string()));
    m_pNotAvailableFont = LoadFont(context, node.GetString("Properties/ToolFontNotAvailable", std::string()));
    if (!m_pNotAvailableFont) {
        // The captions switch between the two fonts; without the second they keep their own.
        m_pActiveFont.Reset();
    }
    // Entries stand 51 units apart unless the description says otherwise: the third tool sits at x
    // = 102.
    const float offset = node.GetFloat("Samples/Offset", 51.0f);
    std::vector<std::string> specialSearchTools;
    // "Tools" is a comma-separated list of tool names that get the special-search effect.
    zyn::SplitString(node.GetString("Tools", std::string()), specialSearchTools, ',');
    // Every sample is there before anything is made, so that a missing one leaves nothing behind.
    const Samples samples{Sample(node, "ApplyToolButton"), Sample(node, "BuyToolButton"), Sample(node, "ToolImage"),
                          Sample(node, "ToolIsActive"), Sample(node, "SpecialSearchActive")};
    float x = 0.0f;
    // One entry per tool record, in the manager's order, each one offset further right.
    for (const GameToolRecord & record : state.GetToolManager().GetTools()) {
        const bool specialSearch =
            std::find(specialSearchTools.begin(), specialSearchTools.end(), record.name) != specialSearchTools.end();
        AddEntry(samples, record.name, x, specialSearch);
        x += offset;
    }
    // The active emitters and the special-search effects are added to the panel in one call after
    // all entries exist.
    zyn::TObjectList::Objects effects;
    for (const Entry & entry : m_Entries) {
        effects.emplace_back(entry.active.Get());
    }
    effects.insert(effects.end(), m_SpecialSearchEffects.begin(), m_SpecialSearchEffects.end());
    zyn::AddObjects(effects, ui.GetObjects());
}

ToolRow::~ToolRow()
{
    for (const Entry & entry : m_Entries) {
        // Undoes the AddSink of AddEntry, so the buttons do not call back into a destroyed row.
        entry.apply->RemoveSink(*this);
        entry.buy->RemoveSink(*this);
    }
}

void ToolRow::AddEntry(const Samples & samples, const std::string & tool, float x, bool specialSearch)
{
    zyn::Screen & screen = m_Panel.GetScreen();
    zyn::TObjectList & objects = m_Panel.GetObjects();
    Entry entry;
    entry.name = tool;
    entry.apply = new zyn::TButton(screen, *samples.apply);
    entry.buy = new zyn::TButton(screen, *samples.buy);
    for (const zyn::RefCounterPtr<zyn::TButton> & button : {entry.apply, entry.buy}) {
        PlaceAt(*button, x);
        zyn::AddObjects({zyn::RefCounterPtr<zyn::TObjectBase>(button.Get())}, objects);
        // As a sink the row gets the clicks handled in OnButtonClick and OnButtonClickEx.
        button->AddSink(*this);
    }
    // shownAmount remembers what the caption says, so UpdateEntry rewrites it only on a change.
    entry.shownAmount = m_GameState.GetToolManager().GetToolAmount(tool);
    SetCaption(*entry.apply, entry.shownAmount);

    zyn::SettingsNode & image = *samples.image;
    // The state pictures are the tool's sprites in the atlas of the sample's picture.
    entry.available = new zyn::TImage(screen, image, std::string(), tool + "_a");
    entry.noAmount = new zyn::TImage(screen, image, std::string(), tool + "_i");
    entry.unavailable = new zyn::TImage(screen, image, std::string(), tool + "_d");
    zyn::TObjectList::Objects images;
    for (const zyn::RefCounterPtr<zyn::TImage> & state : {entry.available, entry.noAmount, entry.unavailable}) {
        PlaceAt(*state, x);
        images.emplace_back(state.Get());
    }
    // The three state images go into the panel's objects in one insertion.
    objects.InsertObjects(images, nullptr);

    entry.active = new zyn::TParticleEmitter(screen, *samples.active);
    // Effects start switched off; SetToolActive and SetSpecialSearchEffects turn them on.
    entry.active->GetEmitter().SetEmitting(false);
    PlaceAt(*entry.active, x);
    if (specialSearch) {
        const zyn::RefCounterPtr<zyn::TParticleEmitter> effect(
            new zyn::TParticleEmitter(screen, *samples.specialSearch));
        effect->GetEmitter().SetEmitting(false);
        PlaceAt(*effect, x);
        m_SpecialSearchEffects.push_back(effect);
    }
    // The trail is optional: it is searched deep in the panel's objects under "Trail_" plus the
    // tool's name.
    if (objects.FindTypedObjectDeep("Trail_" + tool, entry.trail)) {
        entry.trail->GetEmitter().SetEmitting(false);
    }
    m_Entries.push_back(entry);
}

const ToolRow::Entry * ToolRow::FindEntry(const std::string & tool) const
{
    const auto entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [&tool](const Entry & candidate) { return candidate.name == tool; });
    return entry == m_Entries.end() ? nullptr : &*entry;
}

ToolRow::Entry * ToolRow::FindMutableEntry(const std::string & tool)
{
    // Reuses the const search; the entry lives in m_Entries, which this non-const method may
    // change.
    return const_cast<Entry *>(FindEntry(tool));
}

ToolRow::Entry * ToolRow::FindEntryOf(const zyn::TButton & button)
{
    const auto entry = std::find_if(m_Entries.begin(), m_Entries.end(), [&button](const Entry & candidate) {
        // A button belongs to an entry as either its apply or its buy button.
        return candidate.apply.Get() == &button || candidate.buy.Get() == &button;
    });
    return entry == m_Entries.end() ? nullptr : &*entry;
}

zyn::TButton * ToolRow::ApplyButtonOf(const std::string & tool) const
{
    const Entry * entry = FindEntry(tool);
    return entry ? entry->apply.Get() : nullptr;
}

zyn::TButton * ToolRow::BuyButtonOf(const std::string & tool) const
{
    const Entry * entry = FindEntry(tool);
    return entry ? entry->buy.Get() : nullptr;
}

bool ToolRow::IsToolUsableHere(const std::string & tool) const
{
    const GameToolRecord * record = m_GameState.GetToolManager().FindRecord(tool);
    if (!record) {
        return false;
    }
    const Location * location = m_GameState.FindCurrentLocation();
    // A night-only tool needs a current location in night mode; with no current location it is not
    // usable.
    return !record->nightOnly || (location && location->GetSettings().IsNightMode());
}

void ToolRow::OnCollectorChanged()
{
    for (Entry & entry : m_Entries) {
        // Regrays by usability, stops every trail and drops any travel, so no trail from before
        // the change keeps flying.
        entry.apply->SetGrayed(!IsToolUsableHere(entry.name));
        if (entry.trail) {
            entry.trail->GetEmitter().SetEmitting(false);
        }
        entry.travel.Reset();
    }
}

void ToolRow::SetToolActive(const std::string & tool, bool active)
{
    const Entry * entry = FindEntry(tool);
    if (!entry) {
        return;
    }
    if (active) {
        // Reset first so that switching on restarts the effect from its beginning.
        entry->active->Reset();
    }
    entry->active->GetEmitter().SetEmitting(active);
}

void ToolRow::StartToolTrail(const std::string & tool)
{
    Entry * entry = FindMutableEntry(tool);
    // No trail without a trail emitter, and a running trip is not restarted.
    if (!entry || !entry->trail || entry->travel) {
        return;
    }
    const zyn::PointT<float> start = entry->apply->GetGraphic()->GetPlacementRect(true).GetCenter();
    const zyn::PointT<float> target = m_TrailTarget.GetSprite()->GetPlacementRect(true).GetCenter();
    const zyn::PointT<float> way = target - start;
    // The trip takes half a second whatever its length.
    const float speed = 2.0f * std::sqrt(way.x * way.x + way.y * way.y);
    // Written as a negated comparison so that a NaN speed is rejected too; start and target at one
    // point give speed 0 and no trail.
    if (!(speed >= c_LeastTrailSpeed)) {
        return;
    }
    zyn::RectPlacement & placement = entry->trail->GetGraphic()->Placement();
    // The trail is placed at the apply button's centre, restarted and brought to the front of the
    // panel's objects before it moves.
    placement.SetAbsoluteOrigin();
    placement.SetPosition(start, zyn::e_ValueTerm::Term0);
    entry->trail->Reset();
    entry->trail->GetEmitter().SetEmitting(true);
    m_Panel.GetObjects().MoveToFrontInZOrder(entry->trail.Get());
    // One waypoint, the whole way, travelled once; AdvanceTrails ends the trip.
    entry->travel = new zyn::AnimateTraveling(zyn::e_TravelMode::Once, start, speed, {way});
}

void ToolRow::SetSpecialSearchEffects(bool on) const
{
    for (const zyn::RefCounterPtr<zyn::TParticleEmitter> & effect : m_SpecialSearchEffects) {
        if (on) {
            effect->Reset();
        }
        effect->GetEmitter().SetEmitting(on);
    }
}

void ToolRow::Update(float dt)
{
    // Trails advance before the entries are refreshed.
    AdvanceTrails(dt);
    for (Entry & entry : m_Entries) {
        UpdateEntry(entry);
    }
}

void ToolRow::AdvanceTrails(float dt)
{
    for (Entry & entry : m_Entries) {
        if (!entry.travel) {
            continue;
        }
        entry.travel->Animate(*entry.trail->GetGraphic(), dt, nullptr);
        // At the path's end emission stops and the travel is dropped, so StartToolTrail may start
        // this trail again.
        if (entry.travel->IsPathOver()) {
            entry.trail->GetEmitter().SetEmitting(false);
            entry.travel.Reset();
        }
    }
}

void ToolRow::UpdateEntry(Entry & entry) const
{
    GameToolManager & tools = m_GameState.GetToolManager();
    const std::int32_t amount = tools.GetToolAmount(entry.name);
    if (amount != entry.shownAmount) {
        SetCaption(*entry.apply, amount);
        entry.shownAmount = amount;
    }
    // Without the fonts this method ends here, so graying and state images below stay as they are.
    const bool held = amount > 0;
    zyn::BitmapFont * font = held ? m_pActiveFont.Get() : m_pNotAvailableFont.Get();
    if (!font) {
        return;
    }
    // The font is set only when it changes, on four button states but not the grayed one.
    if (font != entry.shownFont) {
        // The grayed look of a disabled button keeps the font of its description.
        for (const zyn::e_TButtonState state : {zyn::e_TButtonState::Normal, zyn::e_TButtonState::MouseOver,
                                                zyn::e_TButtonState::Highlighted, zyn::e_TButtonState::Pressed}) {
            entry.apply->SetCaptionFont(state, font);
        }
        entry.shownFont = font;
    }
    // Exactly one of the three state images is enabled: unavailable when the tool cannot be
    // applied, otherwise available when held and noAmount when not.
    const bool applicable = tools.CanApplyTool(entry.name);
    entry.apply->SetGrayed(!applicable);
    entry.unavailable->SetEnabled(!applicable);
    entry.available->SetEnabled(applicable && held);
    entry.noAmount->SetEnabled(applicable && !held);
}

void ToolRow::OfferToolTutorials(float dt)
{
    // The tools tutorial waits until the game time passes 20, and points at the apply button of
    // "tool_1".
    if (m_GameState.GetGameTime() > 20.0) {
        OfferTutorialAt(ToolsTutorial, ApplyButtonOf("tool_1"));
    }
    const Location * location = m_GameState.FindCurrentLocation();
    if (location && location->GetSettings().IsNightMode()) {
        OfferTutorialAt(LanternTutorial, ApplyButtonOf("tool_8"));
    }
    OfferBuyToolTutorial(dt);
}

void ToolRow::OfferBuyToolTutorial(float dt)
{
    // Unlike ShowBuyToolsTutorial this offer needs tutorials switched on.
    if (!m_pTutorialTemplate || !GameExtraSettingsObserver::Instance().IsTutorialEnabled()) {
        return;
    }
    const GameToolRecord * record = m_GameState.GetToolManager().FindRecord(m_BuyTutorialTool);
    const std::int32_t cost = record ? record->cost : 0;
    // Too few coins for the tool mean no offer; a tool without a record costs 0 and never stops
    // here.
    if (m_GameState.GetCoinBalance() < cost) {
        return;
    }
    if (m_GameState.GetToolManager().GetToolAmount(m_BuyTutorialTool) > 0) {
        // Whoever holds the tool has found the way to buy it.
        m_GameState.SetStateFlag(m_Tutorials[BuyTool1Tutorial].flag, true);
        return;
    }
    // The countdown runs down only on calls that get past every earlier check.
    if (m_BuyToolCountdown > 0.0f) {
        m_BuyToolCountdown -= dt;
        return;
    }
    OfferTutorialAt(BuyTool1Tutorial, BuyButtonOf(m_BuyTutorialTool));
}

bool ToolRow::OfferTutorialAt(TutorialIndex index, zyn::TObject * target)
{
    const Tutorial & tutorial = m_Tutorials[index];
    // A null target, such as a tool missing from the row, or a tutorial not due yields false.
    if (!target || !IsTutorialDue(m_GameState, m_pTutorialTemplate.Get(), tutorial.offer, tutorial.flag)) {
        return false;
    }
    const zyn::RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(*target));
    return OfferTutorial(m_Manager, m_GameState, m_pTutorialTemplate.Get(), tutorial.offer, binding.Get());
}

void ToolRow::OfferStarObjectTutorials(zyn::TImage & starProgress)
{
    const zyn::RectT<float> rect = starProgress.GetSprite()->GetPlacementRect(true);
    // The offset is minus the star image's height, recomputed on every call since the image's rect
    // may change.
    m_Tutorials[StarObjectTutorial].offer.offset = zyn::PointT<float>(0.0f, -(rect.bottom - rect.top));
    OfferTutorialAt(StarObjectTutorial, &starProgress);
    OfferTutorialAt(StarObjectToolsTutorial, ApplyButtonOf("tool_1"));
}

bool ToolRow::OfferMagnifierTutorial()
{
    return OfferTutorialAt(MagnifierTutorial, ApplyButtonOf("tool_1"));
}

void ToolRow::OpenToolPopup(const std::string & tool)
{
    // A new popup is made on every call and shown modally over the current screen.
    const zyn::RefCounterPtr<ToolIngamePopup> popup(
        new ToolIngamePopup(m_pTutorialTemplate.Get(), m_Manager, m_GameState, tool));
    m_Manager.ShowPopupModal(*popup, true, 0.0);
}

void ToolRow::OnButtonClick(zyn::TButton & button)
{
    const Entry * entry = FindEntryOf(button);
    if (!entry) {
        return;
    }
    // The popup may end the panel's level run; the name outlives the entry.
    const std::string tool = entry->name;
    if (&button == entry->apply.Get()) {
        // Any non-zero amount applies the tool at once, without a popup.
        if (m_GameState.GetToolManager().GetToolAmount(tool) != 0) {
            m_GameState.GetToolManager().ApplyTool(tool);
            return;
        }
        m_Tooltip.HideTooltip();
        // An empty tool shows the buy tutorial at its buy button or, when that cannot be shown,
        // opens the popup.
        if (!ShowBuyToolsTutorial(*entry->buy)) {
            OpenToolPopup(tool);
        }
        return;
    }
    m_Tooltip.HideTooltip();
    // A click on the buy button always opens the popup.
    OpenToolPopup(tool);
}

bool ToolRow::ShowBuyToolsTutorial(zyn::TButton & buyButton)
{
    // Shown on every click on an empty tool, whatever the tutorial setting says.
    if (!m_pTutorialTemplate || TutorialPopup::MustWait(*m_pTutorialTemplate)) {
        return false;
    }
    const zyn::RefCounterPtr<PositionBinding> binding(new PositionBindingTObject(buyButton));
    const TutorialOffer offer{"tutorial_buytools", c_ToolTutorialDirection, c_ToolTutorialOffset};
    ShowTutorial(m_Manager, *m_pTutorialTemplate, offer, binding.Get());
    return true;
}

void ToolRow::OnButtonClickEx(zyn::TButton & button, zyn::e_MouseButton /*mouseButton*/)
{
    const Entry * entry = FindEntryOf(button);
    // Only a grayed buy button asks for more coins; other clicks are left to OnButtonClick.
    if (!entry || &button != entry->buy.Get() || !button.IsGrayed()) {
        return;
    }
    m_Tooltip.HideTooltip();
    m_Manager.ShowErrorMessage(ProjectText("Tutorial/tutorial_morecoins_full"));
}

void ToolRow::UpdateTooltip(const zyn::PointT<int> & windowPoint) const
{
    for (const Entry & entry : m_Entries) {
        // The first entry whose apply or buy button is under the point wins; when none is, the
        // tooltip is hidden.
        if (entry.apply->HitTest(windowPoint) || entry.buy->HitTest(windowPoint)) {
            const std::string key = "Tools/" + entry.name;
            // Right above the apply button, whose caption is the amount held, not at the
            // pointer: kept inside the screen from there, a tooltip at the pointer would
            // slide up onto the row's amounts.
            const zyn::RectT<float> apply = entry.apply->GetGraphic()->GetPlacementRect(true);
            m_Tooltip.SetTooltipPos(zyn::PointT<float>((apply.left + apply.right) / 2.0f, apply.top));
            // The tooltip reads the tool's title, a colon and its text.
            m_Tooltip.ShowTooltip(ProjectText(key + "/Title") + ": " + ProjectText(key + "/Text"), std::string());
            return;
        }
    }
    m_Tooltip.HideTooltip();
}

} // namespace TarnelCore
