/*
 * Shows a location and turns mouse, touch and swipe input into presses, clicks, hover cursors and
 * drag-scrolling on it. Create builds the screen and attaches it to the location. Each frame,
 * CalcScene advances the location's root layer and the screen's effect list, and RenderScene draws
 * the level folders one render layer at a time. Input and scroll blocks are sets of names, so
 * several holders can block at once and each lifts only its own. The screen follows the location's
 * loop events to turn itself on and off, and the swipe gesture's events to swipe objects or
 * passages.
 */
#include "game/locations/LocationScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsNode.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/SwipeGesture.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/DragDetectShift.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace TarnelCore {

namespace {

const char c_ScreenPath[] = "project/Screens/Location";
// These names block scrolling for as long as a scroll or zoom animation runs.
const char c_ScrollBlock[] = "scroll";
const char c_ZoomBlock[] = "zoom";
// How far inside the screen an object's centre must lie to count as visible.
constexpr float c_VisibleMargin = 50.0f;

// A hit z position of (0, 0, 0) counts as nothing hit. Press, release, hover and gestures act on
// the location only in that case.
bool IsNothingHit(const zyn::ObjectZPosition & hitZ)
{
    return hitZ == zyn::ObjectZPosition(0, 0, 0);
}

// Euclidean distance; (0, 0) to (3, 4) gives 5.
float Distance(const zyn::PointT<int> & a, const zyn::PointT<int> & b)
{
    return std::hypot(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y));
}

} // namespace

// If attaching throws, the screen and location are unlinked before the exception goes on, so
// neither keeps a reference to the other.
zyn::ScreenRefCounterPtr<LocationScreen> LocationScreen::Create(zyn::GameContext & context, Location & location,
                                                                zyn::ProgressInfo progress, CheatToolState * gameState)
{
    zyn::ScreenRefCounterPtr<LocationScreen> screen(new LocationScreen(context, location, gameState));
    try {
        location.AttachScreen(*screen, progress);
    } catch (...) {
        // The location would otherwise keep the half-shown screen, and the screen the location.
        screen->DetachLocation();
        throw;
    }
    return screen;
}

LocationScreen::LocationScreen(zyn::GameContext & context, Location & location, CheatToolState * gameState)
    : LocationInfoScreen(context, zyn::ProgressInfo::NoProgress(),
                         zyn::TScreenSettings(zyn::XmlPath(c_ScreenPath), zyn::e_TScreenType::Screen, nullptr),
                         location.GetSettings().GetDimensions()),
      m_pLocation(&location),
      m_pGameState(gameState),
      m_pEffects(new LocEffectList),
      m_pSwipeGesture(new zyn::SwipeGesture(*this, false))
{
    // What may throw comes before the screen registers anywhere, so that a screen that
    // fails to build leaves no sink behind.
    LoadEffectObjects();
    // Zoom is reset before the screen registers as a sink, in line with the rule above.
    ResetZoom();
    m_pLocation->AddSink(*this);
    m_pSound.reset(new LocationSound(*this));
    m_pSwipeGesture->AddSink(*this);
}

// Sinks are removed in the reverse order they were added.
LocationScreen::~LocationScreen()
{
    m_pSwipeGesture->RemoveSink(*this);
    m_pLocation->RemoveSink(*this);
    m_pEffects->Clear();
}

void LocationScreen::LoadEffectObjects()
{
    zyn::RefCounterPtr<zyn::SettingsNode> effects;
    // A missing "Effects" child is replaced by an empty node, so the object list still builds and
    // the mapping falls back to its defaults.
    if (!GetObjectNode().GetChild("Effects", false, effects)) {
        effects = new zyn::SettingsNode();
    }
    m_pEffectObjects = zyn::TObjectList::Create(*this, *effects, zyn::ProgressInfo::NoProgress());
    const std::pair<int, const char *> kinds[] = {{LocAdviceGlints, "Glints"}, {LocAdviceSparks, "Sparks"}};
    for (const auto & kind : kinds) {
        // Each advice kind maps to the text at "AdviceEffectMapping/<kind>", defaulting to the
        // kind's own name; LocAdviceGlints gives "Glints" unless set.
        m_AdviceEffectMapping[kind.first] =
            effects->GetString(std::string("AdviceEffectMapping/") + kind.second, kind.second);
    }
}

const std::string & LocationScreen::GetAdviceEffectName(int adviceKind) const
{
    // A static empty string lets an unknown kind return a reference that stays valid.
    static const std::string s_None;
    const auto found = m_AdviceEffectMapping.find(adviceKind);
    return found == m_AdviceEffectMapping.end() ? s_None : found->second;
}

// Unlinks in both directions and clears the screen's effects; Create relies on this when attaching
// fails.
void LocationScreen::DetachLocation()
{
    m_pLocation->RemoveSink(*this);
    m_pLocation->DetachScreen();
    m_pEffects->Clear();
}

void LocationScreen::SetActive(bool active)
{
    // Deactivating always passes; activating needs permission.
    if (active && !IsActivationAllowed()) {
        return;
    }
    LocationInfoScreen::SetActive(active);
}

bool LocationScreen::IsZoomEnabled() const
{
    // Zoom needs scrolling enabled as well as the location's own zoom option.
    return IsScrollEnabled() && m_pLocation->IsZoomEnabled();
}

void LocationScreen::GetEffectObjects(zyn::RefCounterPtr<zyn::TObjectList> & out) const
{
    out = m_pEffectObjects;
}

zyn::RefCounterPtr<LocEffect> LocationScreen::CreateVanishEffect(LocObject & /*object*/, bool /*special*/,
                                                                const std::string & /*burstName*/)
{
    // The vanish effect comes with the object effects; until then found objects vanish at once.
    return zyn::RefCounterPtr<LocEffect>();
}

zyn::RefCounterPtr<LocStoppableEffect> LocationScreen::CreateAdviceEffect(LocObject & /*object*/, int /*adviceKind*/)
{
    // The advice effects come with the object effects; until then no advice shows.
    return zyn::RefCounterPtr<LocStoppableEffect>();
}

// Re-runs hover at the current mouse position, so the cursor follows a change in input blocks at
// once.
void LocationScreen::UpdateMouseOver()
{
    zyn::MouseInput & mouse = GetWindow().GetMouseInput();
    const zyn::PointT<int> point = mouse.GetMousePosition();
    UpdateHover(point, mouse.HitTest(point));
}

void LocationScreen::SetInputBlocked(bool block, const std::string & name)
{
    if (block) {
        // A set, so blocking twice under one name is undone by a single unblock.
        m_InputBlocks.insert(name);
    } else {
        m_InputBlocks.erase(name);
    }
    UpdateMouseOver();
}

void LocationScreen::SetScrollAllowed(bool allow, const std::string & name)
{
    if (allow) {
        RemoveScrollBlock(name);
    } else {
        AddScrollBlock(name);
    }
}

void LocationScreen::AddScrollBlock(const std::string & name)
{
    m_ScrollBlocks.insert(name);
    // Any new block ends a drag-scroll in progress.
    EndDragScroll();
}

void LocationScreen::RemoveScrollBlock(const std::string & name)
{
    m_ScrollBlocks.erase(name);
    // The drag ends only if IsScrollEnabled still reports false after the removal.
    if (!IsScrollEnabled()) {
        EndDragScroll();
    }
}

void LocationScreen::OnScrollStarted()
{
    AddScrollBlock(c_ScrollBlock);
}

void LocationScreen::OnScrollFinished()
{
    RemoveScrollBlock(c_ScrollBlock);
    // Sinks hear of the end only after the block is lifted.
    m_ScreenEvents.Signal(&LocationScreenEventSink::OnLocationScrollOver, *this);
}

void LocationScreen::OnZoomStarted()
{
    AddScrollBlock(c_ZoomBlock);
}

void LocationScreen::OnZoomFinished()
{
    RemoveScrollBlock(c_ZoomBlock);
    m_ScreenEvents.Signal(&LocationScreenEventSink::OnLocationZoomOver, *this);
}

// The object counts as visible when its centre lies at least c_VisibleMargin inside every edge. On
// a screen spanning 0 to 1360, a centre x of 30 triggers a scroll. The method returns true without
// scrolling, or false once a scroll starts.
bool LocationScreen::EnsureObjectVisible(const LocObject & object, int speedMode, float customSpeed)
{
    const zyn::PointT<float> center = object.GetCenter();
    zyn::RectT<float> screen;
    GetScreenRect(screen);
    if (screen.left + c_VisibleMargin <= center.x && center.x <= screen.right - c_VisibleMargin &&
        screen.top + c_VisibleMargin <= center.y && center.y <= screen.bottom - c_VisibleMargin) {
        return true;
    }
    ScrollTo(center, speedMode, customSpeed);
    return false;
}

void LocationScreen::ZoomToObject(const LocObject & object, float zoom, int speedMode, float customSpeed)
{
    ZoomTo(speedMode, object.GetCenter(), zoom, customSpeed);
}

void LocationScreen::EndDragScroll()
{
    m_DragScrollActive = false;
    // (-1, -1) marks that no drag anchor is set.
    m_DragAnchor = zyn::PointT<int>(-1, -1);
}

void LocationScreen::RequestCursor(const std::string & name) const
{
    GetCursorManager().SetCursor(zyn::e_Cursor::Named, name);
}

void LocationScreen::CalcScene()
{
    LocationInfoScreen::CalcScene();
    // The drag cursor takes precedence over the hovered object's cursor, which is shown only while
    // the screen is active and may be.
    if (m_DragScrollActive) {
        static const std::string s_DragCursor = "CursorDragMove";
        RequestCursor(s_DragCursor);
    } else if (!m_ObjectCursor.empty() && IsActive() && IsActivationAllowed()) {
        RequestCursor(m_ObjectCursor);
    }
    const float frameTime = GetClock().GetTimeDelta();
    m_pLocation->GetRootLayer().Calc(frameTime);
    m_pEffects->Calc(frameTime);
}

// Margins are drawn over the location's top layer but under its overlay top.
void LocationScreen::RenderScene()
{
    StampZPosition();
    RenderLayerType(LocRenderLayer);
    RenderLayerType(LocRenderLocationTop);
    RenderMargins();
    RenderLayerType(LocRenderLocationOverlayTop);
}

// Within each level folder, the screen's effects of the same render layer are drawn right after
// the level. For the main layer, the parallax top follows. The world projection is swapped in and
// restored afterwards.
void LocationScreen::RenderLayerType(int renderLayer)
{
    zyn::Renderer & renderer = GetRenderer();
    const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    for (const auto & folder : m_pLocation->GetLevelFolders()) {
        LocLayer & level = folder->GetLayer();
        level.Render(renderLayer);
        m_pEffects->Render(renderLayer);
        if (renderLayer == LocRenderLayer) {
            level.Render(LocRenderParallaxLevelTop);
            m_pEffects->Render(LocRenderParallaxLevelTop);
        }
    }
    renderer.SetWorldProjection(previous.Get());
}

const zyn::WorldView & LocationScreen::GetSnapShotView()
{
    return GetWorldProjection().GetWorldView();
}

// Each level that meets the current view is drawn with a projection clipped to the overlap; levels
// outside are skipped. The screen's effects are not drawn.
void LocationScreen::RenderSnapShot()
{
    zyn::Renderer & renderer = GetRenderer();
    zyn::WorldProjection & current = renderer.GetWorldProjection();
    const zyn::RectT<float> view = current.GetViewRect();
    for (const auto & folder : m_pLocation->GetLevelFolders()) {
        LocLayer & level = folder->GetLayer();
        zyn::RectT<float> covered;
        if (!level.GetRect().Intersect(view, covered)) {
            continue;
        }
        zyn::RefCounterPtr<zyn::WorldProjection> projection;
        zyn::MakeClipProjection(current, covered, projection);
        const zyn::RefCounterPtr<zyn::WorldProjection> previous = renderer.SetWorldProjection(projection.Get());
        level.Render(LocRenderLayer);
        level.Render(LocRenderParallaxLevelTop);
        renderer.SetWorldProjection(previous.Get());
    }
}

// A press is ignored while input is blocked, something else was hit, an object is being dragged,
// or the cheat tool is active.
void LocationScreen::PressAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    if (IsInputBlocked() || !IsNothingHit(hitZ) || m_ObjectDragging || IsCheatToolActive()) {
        return;
    }
    m_Pressed = true;
    m_PressPoint = point;
    LocObjectList hits;
    // An object that the press picks up (a background that can be dragged) takes the press.
    if (m_pLocation->HitTest(point, point, hits, HitTestClick) && m_pLocation->ClickDown(hits)) {
        return;
    }
    // Otherwise the point becomes the anchor of a possible drag-scroll.
    if (IsScrollEnabled()) {
        m_DragAnchor = point;
        m_DragScrollActive = false;
    }
}

void LocationScreen::ReleaseAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    if (!m_Pressed) {
        return;
    }
    // The press ends before the block check, so a blocked release still clears it.
    m_Pressed = false;
    if (IsInputBlocked()) {
        return;
    }
    // A release that ends a drag-scroll is never a click.
    if (m_DragScrollActive) {
        EndDragScroll();
        return;
    }
    if (IsZooming() || m_ObjectDragging || !IsNothingHit(hitZ) || IsCheatToolActive()) {
        return;
    }
    // A pointer that travelled this far was dragged, not clicked.
    if (Distance(point, m_PressPoint) >= 2.0f * static_cast<float>(GetDragDetectShift())) {
        return;
    }
    Click(point);
}

void LocationScreen::Click(const zyn::PointT<int> & point)
{
    LocObjectList hits;
    // The hit-test result is ignored; ClickUp gets the list even when it is empty.
    m_pLocation->HitTest(point, point, hits, HitTestClick);
    m_pLocation->ClickUp(hits, point);
}

void LocationScreen::UpdateHover(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    std::string previous;
    // The cursor starts empty each time, so leaving all objects clears it.
    previous.swap(m_ObjectCursor);
    zyn::RefCounterPtr<LocObject> hovered;
    LocObjectList hits;
    if (IsNothingHit(hitZ) && !IsInputBlocked() && m_pLocation->HitTest(point, point, hits, HitTestHover)) {
        // Hovered objects start their mouseover animations on every hover update.
        m_pLocation->StartAnimations(hits, AnimationStartOnMouseover);
        m_pLocation->GetHoverCursor(m_ObjectCursor, &hovered, hits, nullptr);
    }
    // Sinks are told only when the cursor text changes; the event carries the hovered object's
    // name, or an empty one.
    if (m_ObjectCursor == previous) {
        return;
    }
    const LocationCursorInfo info{m_ObjectCursor, hovered ? hovered->GetName() : std::string()};
    m_ScreenEvents.Signal(&LocationScreenEventSink::OnLocationCursorChanged, *this, info);
}

void LocationScreen::OnMouseButtonDown(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    if (event.GetButton() == zyn::e_MouseButton::Left) {
        const zyn::MouseHitTestInfo & hit = event.GetHitTestInfo();
        PressAt(hit.GetMousePosition(), hit.GetZPosition());
    }
}

void LocationScreen::OnMouseButtonUp(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    if (event.GetButton() == zyn::e_MouseButton::Left) {
        const zyn::MouseHitTestInfo & hit = event.GetHitTestInfo();
        ReleaseAt(hit.GetMousePosition(), hit.GetZPosition());
    }
}

void LocationScreen::OnMouseMove(zyn::MouseInput & /*input*/, const zyn::MouseHitTestInfo & info)
{
    UpdateHover(info.GetMousePosition(), info.GetZPosition());
}

void LocationScreen::OnMouseLeave(zyn::MouseInput & /*input*/)
{
    EndDragScroll();
}

void LocationScreen::OnTouchesBegan(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // Only the first touch counts, and only when it has just begun. It also updates hover, as a
    // mouse would before the press.
    if (touches.empty() || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Began) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = touches.front().GetHitTestInfo();
    PressAt(hit.GetMousePosition(), hit.GetZPosition());
    UpdateHover(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnTouchesEnded(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // The first touch that ended releases the press.
    const auto ended = std::find_if(touches.begin(), touches.end(), zyn::TouchInPhase(zyn::e_TouchPhase::Ended));
    if (ended == touches.end()) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = ended->GetHitTestInfo();
    ReleaseAt(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnTouchesMoved(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // Hover follows a single moving finger only, and not while zooming.
    if (touches.size() != 1 || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Moved || IsZooming()) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = touches.front().GetHitTestInfo();
    UpdateHover(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnBeginLocationLoop(Location & /*location*/)
{
    SetActivationAllowed(true);
    SetActive(true);
    // Only the empty name is removed, so blocks under other names survive a new loop. Input blocks
    // and the cursor reset fully.
    RemoveScrollBlock(std::string());
    m_InputBlocks.clear();
    m_ObjectCursor.clear();
}

void LocationScreen::OnEndLocationLoop(Location & /*location*/)
{
    // Deactivating comes before withdrawing permission, which SetActive would otherwise not need
    // anyway.
    SetActive(false);
    SetActivationAllowed(false);
}

void LocationScreen::OnGesture(zyn::Gesture & /*gesture*/, const zyn::GestureEvent & event)
{
    if (IsInputBlocked() || !IsNothingHit(GetWindow().GetMouseInput().HitTest(event.start))) {
        return;
    }
    // One finger swipes objects; more fingers swipe toward a passage.
    const bool handled =
        event.touchCount == 1 ? m_pLocation->SwipeObjects(event) : m_pLocation->SwipeToPassage(event);
    if (!handled) {
        return;
    }
    EndDragScroll();
    // A release after a handled swipe is measured from (-1, -1). With a shift of 4, a release at
    // (100, 100) is about 143 pixels away, so it does not click.
    m_PressPoint = zyn::PointT<int>(-1, -1);
}

} // namespace TarnelCore
