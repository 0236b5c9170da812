/*
 * Shows a location and turns mouse and touch input into its clicks, hovers, drag scrolls and
 * glides. A press goes first to objects through Location::HitTest and ClickDown. Otherwise it sets
 * a drag anchor, which DragMove turns into a scroll once the pointer has moved far enough;
 * EndDragScroll may then start a horizontal glide that KineticStep slows each frame. CalcScene
 * steps the glide, the night drawer, the layers and the effect list, then pulls a view that lies
 * out of bounds back in. Rendering draws each level folder per render-layer type with the effects
 * after it, and named scroll and input blocks let automatic scrolls, zooms and close-ups stop the
 * user's scrolling.
 */
#include "game/locations/screen/LocationScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/timing/GraphicsTime.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsNode.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/ScriptWorkCharge.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/SwipeGesture.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/DragDetectShift.h"
#include "game/locations/ElasticRange.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"
#include "game/locations/effects/LocAdviceEffect.h"
#include "game/locations/effects/LocVanishEffect.h"
#include "game/locations/screen/LocDisclosureShade.h"
#include "game/locations/screen/LocationScreenDragSentry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace TarnelCore {

namespace {

const char c_ScreenPath[] = "project/Screens/Location";
const char c_ScrollBlock[] = "scroll";
const char c_ZoomBlock[] = "zoom";
// How far inside the screen an object's centre must lie to count as visible.
constexpr float c_VisibleMargin = 50.0f;

// A hit z-position of all zeros counts as nothing over the location; press, release, drag and
// gestures act only then.
bool IsNothingHit(const zyn::ObjectZPosition & hitZ)
{
    return hitZ == zyn::ObjectZPosition(0, 0, 0);
}

float Distance(const zyn::PointT<int> & a, const zyn::PointT<int> & b)
{
    return std::hypot(static_cast<float>(a.x - b.x), static_cast<float>(a.y - b.y));
}

// Marks that there is no point: no drag anchor is set, or a swipe has cleared the press point.
const zyn::PointT<int> c_NoPoint(-1, -1);

zyn::PointT<float> Scaled(const zyn::PointT<float> & point, float factor)
{
    return zyn::PointT<float>(point.x * factor, point.y * factor);
}
// The back-scroll never takes longer than this over any distance.
constexpr float c_BackScrollTime = 0.1f;
constexpr float c_TimeEpsilon = 1e-5f;

// One axis of the back-scroll: the coordinate moved toward [low, high] by at least
// minSpeed, never past the nearer end.
float BackScrollAxis(float value, float low, float high, float minSpeed, float frameTime)
{
    if (value >= low && value <= high) {
        return value;
    }
    const float target = value < low ? low : high;
    const float distance = std::fabs(target - value);
    // The speed is the distance over c_BackScrollTime, but at least minSpeed. At 100 units out
    // with minSpeed 200 it is 1000 per second, which moves 16 units at a frame of 0.016.
    const float speed = std::max(minSpeed, distance / c_BackScrollTime);
    // The min ends the step on the bound: at 2 units out, speed 200 would step 3.2, but
    // distance/speed is 0.01, so the step is exactly 2.
    const float step = speed * std::min(frameTime, distance / speed);
    return value < target ? value + step : value - step;
}

} // namespace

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
    // The disclosure shade is made only after attaching has succeeded, so a failed attach leaves
    // no shade registered with the location.
    screen->m_pDisclosureShade.reset(new LocDisclosureShade(*screen));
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
    ReadKineticSettings();
    // Both low-frame-rate fields keep their initial values when the screen's node lacks the keys.
    m_LowFrameRateThreshold = GetObjectNode().GetFloat("LowFrameRateThreshold", m_LowFrameRateThreshold);
    m_LowFrameRateMinTime = GetObjectNode().GetFloat("LowFrameRateMinTime", m_LowFrameRateMinTime);
    ResetZoom();
    m_pLocation->AddSink(*this);
    m_pSound.reset(new LocationSound(*this));
    m_pNightDrawer.reset(new LocationNightDrawer(*this, location.GetSettings().IsNightMode()));
    for (auto & slot : m_ShadeSlots) {
        slot.reset(new LocationShadeDrawer(*this));
    }
    m_pSwipeGesture->AddSink(*this);
}

LocationScreen::~LocationScreen()
{
    // Teardown runs against construction. The disclosure shade goes first, since its destructor
    // reaches the location through this screen; then the gesture sink and the shade slots, then
    // the location sink. The effect list is cleared last.
    m_pDisclosureShade.reset();
    m_pSwipeGesture->RemoveSink(*this);
    for (auto & slot : m_ShadeSlots) {
        slot.reset();
    }
    m_pLocation->RemoveSink(*this);
    m_pEffects->Clear();
}

void LocationScreen::LoadEffectObjects()
{
    zyn::RefCounterPtr<zyn::SettingsNode> effects;
    // Without an "Effects" child the list is built from an empty node, so template lookups find
    // nothing.
    if (!GetObjectNode().GetChild("Effects", false, effects)) {
        effects = new zyn::SettingsNode();
    }
    m_pEffectObjects = zyn::TObjectList::Create(*this, *effects, zyn::ProgressInfo::NoProgress());
    const std::pair<int, const char *> kinds[] = {{LocAdviceGlints, "Glints"}, {LocAdviceSparks, "Sparks"}};
    for (const auto & kind : kinds) {
        // Each advice kind maps to the name under "AdviceEffectMapping/" plus the kind, and
        // defaults to the kind's own name, such as "Glints".
        m_AdviceEffectMapping[kind.first] =
            effects->GetString(std::string("AdviceEffectMapping/") + kind.second, kind.second);
    }
}

const std::string & LocationScreen::GetAdviceEffectName(int adviceKind) const
{
    // A static empty string lets an unknown kind still return a reference that stays valid.
    static const std::string s_None;
    const auto found = m_AdviceEffectMapping.find(adviceKind);
    return found == m_AdviceEffectMapping.end() ? s_None : found->second;
}

void LocationScreen::ReadKineticSettings()
{
    m_BackScrollSpeed = zyn::EasySettings("project/LocationParameters")->GetFloat("BackScrollSpeed", 200.0f);
    const zyn::RefCounterPtr<zyn::SettingsNode> kinetic =
        zyn::EasySettings("project/LocationParameters/KineticScroll");
    // The kinetic keys carry a suffix of "_" plus the platform's id string, so each platform reads
    // its own values.
    const std::string platform = "_" + zyn::PlatformIdString(zyn::PlatformId(true));
    m_KineticEnabled = kinetic->GetValue<bool>("Enabled" + platform, true);
    m_KineticStartMaxDelay = kinetic->GetFloat("StartMaxDelay" + platform, 0.2f);
    m_KineticDeceleration = kinetic->GetFloat("Deceleration" + platform, 6000.0f);
    m_KineticSpeedDivider = kinetic->GetFloat("SpeedDivider" + platform, 1.0f);
}

void LocationScreen::DetachLocation()
{
    if (m_pDragSentry) {
        // The drag holds the screen; ending it here keeps later input from a screen that
        // no longer shows its location.
        const zyn::ScreenRefCounterPtr<LocationScreen> keep(this);
        m_pDragSentry->Cancel();
    }
    m_pLocation->RemoveSink(*this);
    m_pLocation->DetachScreen();
    m_pEffects->Clear();
}

// Deactivation always passes and pauses the frame-rate measure. Activation is refused while not
// allowed, which OnEndLocationLoop sets.
void LocationScreen::SetActive(bool active)
{
    if (!active) {
        m_FrameRate.Pause();
    }
    if (active && !IsActivationAllowed()) {
        return;
    }
    LocationInfoScreen::SetActive(active);
}

bool LocationScreen::IsFrameRateLow() const
{
    const double time = m_FrameRate.GetMeasuredTime();
    // The rate is judged only after at least m_LowFrameRateMinTime of measuring, so a short sample
    // cannot flag it as low.
    return time > 0.0 && time >= m_LowFrameRateMinTime && m_FrameRate.GetFrameRate() <= m_LowFrameRateThreshold;
}

bool LocationScreen::IsZoomEnabled() const
{
    return IsScrollEnabled() && m_pLocation->IsZoomEnabled();
}

void LocationScreen::GetEffectObjects(zyn::RefCounterPtr<zyn::TObjectList> & out) const
{
    out = m_pEffectObjects;
}

zyn::RefCounterPtr<LocEffect> LocationScreen::CreateVanishEffect(LocObject & object, bool withTrail,
                                                                const std::string & burstName)
{
    // The effect list holds the effect, and CalcScene and RenderLayerType drive it through the
    // list each frame.
    const zyn::RefCounterPtr<LocEffect> effect(new LocVanishEffect(object, *m_pLocation, withTrail, burstName));
    m_pEffects->Add(*effect);
    return effect;
}

// Returns null when the mapped name has no template or its clone is not a particle emitter. The
// effect is returned without being added to the effect list.
zyn::RefCounterPtr<LocStoppableEffect> LocationScreen::CreateAdviceEffect(LocObject & object, int adviceKind)
{
    zyn::RefCounterPtr<zyn::TObject> found;
    if (!m_pEffectObjects->FindTypedObject(GetAdviceEffectName(adviceKind), found)) {
        return nullptr;
    }
    const zyn::RefCounterPtr<zyn::TObject> clone = found->Clone();
    auto * emitter = dynamic_cast<zyn::TParticleEmitter *>(clone.Get());
    if (!emitter) {
        return nullptr;
    }
    return zyn::RefCounterPtr<LocStoppableEffect>(new LocAdviceEffect(object, *emitter));
}

void LocationScreen::UpdateMouseOver()
{
    zyn::MouseInput & mouse = GetWindow().GetMouseInput();
    const zyn::PointT<int> point = mouse.GetMousePosition();
    UpdateHover(point, mouse.HitTest(point));
}

void LocationScreen::SetInputBlocked(bool block, const std::string & name)
{
    if (block) {
        m_InputBlocks.insert(name);
    } else {
        m_InputBlocks.erase(name);
    }
    // Hover is evaluated again at once, so a block applies right away: UpdateHover clears the
    // object cursor while input is blocked.
    UpdateMouseOver();
}

void LocationScreen::SetShade(LocLayer * layer, int slot, const zyn::Color & color, float fadeTime, int renderLayer)
{
    // A slot out of range is ignored.
    if (slot < 0 || slot >= static_cast<int>(m_ShadeSlots.size())) {
        return;
    }
    LocationShadeDrawer & shade = *m_ShadeSlots[static_cast<std::size_t>(slot)];
    if (!layer) {
        // A null layer keeps the slot on its current layer, or puts it on the root layer when it
        // has none yet.
        layer = shade.GetLayer() ? shade.GetLayer() : &m_pLocation->GetRootLayer();
    }
    shade.Attach(layer, renderLayer);
    shade.FadeTo(color, fadeTime);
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
    // Blocks form a set of names, so a name counts once and one removal lifts it. A drag in
    // progress ends here; any glide it starts is stepped only while scrolling is enabled.
    m_ScrollBlocks.insert(name);
    EndDragScroll();
}

void LocationScreen::RemoveScrollBlock(const std::string & name)
{
    m_ScrollBlocks.erase(name);
    // A drag ends here as well if scrolling is still disabled after the removal.
    if (!IsScrollEnabled()) {
        EndDragScroll();
    }
}

void LocationScreen::OnScrollStarted()
{
    // An automatic scroll or zoom holds its own named block, so the user cannot drag the view
    // meanwhile. Finishing lifts the block and tells the screen's sinks.
    AddScrollBlock(c_ScrollBlock);
}

void LocationScreen::OnScrollFinished()
{
    RemoveScrollBlock(c_ScrollBlock);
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

bool LocationScreen::EnsureObjectVisible(const LocObject & object, int speedMode, float customSpeed)
{
    const zyn::PointT<float> center = object.GetCenter();
    zyn::RectT<float> screen;
    // The object counts as visible when its centre lies at least c_VisibleMargin inside every
    // edge. On a screen from 0 to 1024 across, x = 30 is out, so ScrollTo runs and false comes
    // back.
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

bool LocationScreen::IsZoomGestureRunning() const
{
    const ZoomController & zoom = GetZoomController();
    return IsZooming() || zoom.IsMouseZooming() || zoom.IsPinching();
}

void LocationScreen::DragMove(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    // Nothing moves the view while an object is being dragged, while PressAt has set no anchor, or
    // while the pointer is over something else.
    if (IsObjectDragging() || m_DragAnchor == c_NoPoint || !IsNothingHit(hitZ)) {
        return;
    }
    // Several fingers pinch or swipe; they do not drag the view.
    zyn::GestureEvent gesture;
    m_pSwipeGesture->CheckGesture(point, &gesture);
    if (gesture.touchCount > 1) {
        return;
    }
    const float now = GetClock().GetTime();
    // A drag that has not yet started begins only once the pointer is far enough from the anchor.
    if (!m_DragScrollActive && !StartDragScroll(point, now)) {
        return;
    }
    FollowPointer(point);
    UpdateDragVelocity(point, now);
    const zyn::PointT<int> earlier = m_LastPoint - m_DragStartPoint;
    const zyn::PointT<int> newest = point - m_LastPoint;
    // A drag that turns back starts its measure again, so that a glide follows only the
    // newest direction.
    const bool bothMoved = earlier != zyn::PointT<int>(0, 0) && newest != zyn::PointT<int>(0, 0);
    // Earlier (40, 0) and newest (-3, 0) give -120, so the measure restarts here; a right-angle
    // turn, with a product of 0, restarts it too.
    if (bothMoved && earlier.x * newest.x + earlier.y * newest.y <= 0) {
        m_DragStartPoint = point;
        m_DragStartTime = now;
    }
    m_LastPoint = point;
    // The stored centre is the one after this move, so the next FollowPointer applies only the
    // next step's change.
    m_StartCenter = GetViewCenter();
    m_LastMoveTime = now;
}

// With a drag-detect shift of 10, a pointer 6 pixels from the anchor does not start the scroll
// yet. Once it starts, the measure runs from the anchor, not from where the threshold was crossed.
bool LocationScreen::StartDragScroll(const zyn::PointT<int> & point, float now)
{
    // At zoom 1 the whole location shows: there is nothing to drag it to.
    if (!m_pLocation->IsZoomEnabled() || Distance(point, m_DragAnchor) < static_cast<float>(GetDragDetectShift()) ||
        std::fabs(GetZoom() - 1.0f) <= c_TimeEpsilon) {
        return false;
    }
    m_DragScrollActive = true;
    m_DragStartPoint = m_DragAnchor;
    m_LastPoint = point;
    m_StartCenter = GetViewCenter();
    m_DragStartTime = now;
    m_LastMoveTime = now;
    m_Velocity = zyn::PointT<float>(0.0f, 0.0f);
    return true;
}

void LocationScreen::FollowPointer(const zyn::PointT<int> & point)
{
    const zyn::RectT<float> bounds = GetScrollBounds();
    const zyn::PointT<float> pointer = GetCoordConv().WindowToWorld(point);
    const zyn::PointT<float> last = GetCoordConv().WindowToWorld(m_LastPoint);
    const ElasticRange range(1.0f, 0.0f);
    // Dragging right makes last − pointer negative, so the view centre moves left.
    const zyn::PointT<float> center(range.Apply(last.x - pointer.x, m_StartCenter.x, bounds.left, bounds.right),
                                    range.Apply(last.y - pointer.y, m_StartCenter.y, bounds.top, bounds.bottom));
    MoveViewCenter(center);
}

void LocationScreen::UpdateDragVelocity(const zyn::PointT<int> & point, float now)
{
    const float dt = now - m_LastMoveTime;
    // A step with a time near zero is skipped, so nothing is divided by it.
    if (std::fabs(dt) <= c_TimeEpsilon) {
        return;
    }
    const zyn::PointT<float> pointer = GetCoordConv().WindowToWorld(point);
    const zyn::PointT<float> last = GetCoordConv().WindowToWorld(m_LastPoint);
    // The velocity is smoothed: 0.4 of the old one plus 0.6 of the newest, in world units per
    // second. From rest, 10 units in 0.02 s gives 0.6 × 500 = 300.
    m_Velocity = Scaled(m_Velocity, 0.4f) + Scaled(last - pointer, 0.6f / dt);
}

void LocationScreen::EndDragScroll()
{
    const float sinceLastMove = GetClock().GetTime() - m_LastMoveTime;
    // A glide needs a real drag: one that started, moved after starting, ends away from its start
    // and last moved less than m_KineticStartMaxDelay ago (0.2 s by default). A pointer that
    // rested before release stays put.
    if (m_DragScrollActive && m_LastMoveTime > m_DragStartTime && m_LastPoint != m_DragStartPoint &&
        m_KineticStartMaxDelay > sinceLastMove) {
        StartKinetic();
    }
    ForgetDragScroll();
}

void LocationScreen::ForgetDragScroll()
{
    m_DragScrollActive = false;
    m_DragAnchor = c_NoPoint;
}

void LocationScreen::StartKinetic()
{
    // The velocity is split into a unit direction and a speed, so KineticStep can slow the speed
    // linearly.
    const zyn::PointT<float> velocity = Scaled(m_Velocity, 1.0f / m_KineticSpeedDivider);
    const float speed = std::hypot(velocity.x, velocity.y);
    // A pointer that stood still, or a divider of 0, gives no direction to glide in.
    if (!std::isfinite(speed) || speed <= 0.0f) {
        return;
    }
    m_KineticActive = true;
    m_PressStoppedKinetic = false;
    m_KineticSpeed = speed;
    m_Velocity = Scaled(velocity, 1.0f / speed);
}

void LocationScreen::KineticStep(float frameTime)
{
    if (!m_KineticEnabled || !m_KineticActive) {
        return;
    }
    // The glide is horizontal only.
    m_Velocity.y = 0.0f;
    // A speed of 1200 with the default deceleration of 6000 loses 96 at a frame of 0.016, and the
    // glide stops after 0.2 s.
    m_KineticSpeed -= m_KineticDeceleration * frameTime;
    m_KineticActive = m_KineticSpeed > 0.0f;
    if (!m_KineticActive) {
        return;
    }
    const zyn::RectT<float> bounds = GetScrollBounds();
    zyn::PointT<float> center = GetViewCenter();
    center.x += m_Velocity.x * m_KineticSpeed * frameTime;
    // Reaching a bound clamps the centre and zeroes the speed, so the next step ends the glide.
    if (center.x <= bounds.left) {
        center.x = bounds.left;
        m_KineticSpeed = 0.0f;
    } else if (center.x >= bounds.right) {
        center.x = bounds.right;
        m_KineticSpeed = 0.0f;
    }
    MoveViewCenter(center);
}

void LocationScreen::BackScroll(float frameTime)
{
    // There is no back-scroll while the user, an automatic scroll or a zoom is moving the view, or
    // while the zoom lies outside [1, max].
    if (m_DragScrollActive || IsAutoScrolling() || IsZoomGestureRunning() || GetZoom() < 1.0f ||
        GetZoom() > GetMaxZoom()) {
        return;
    }
    const zyn::RectT<float> bounds = GetScrollBounds();
    const zyn::PointT<float> center = GetViewCenter();
    const zyn::PointT<float> back(
        BackScrollAxis(center.x, bounds.left, bounds.right, m_BackScrollSpeed, frameTime),
        BackScrollAxis(center.y, bounds.top, bounds.bottom, m_BackScrollSpeed, frameTime));
    // The centre moves only when one of its axes was outside the bounds.
    if (back != center) {
        MoveViewCenter(back);
    }
}

void LocationScreen::RequestCursor(const std::string & name) const
{
    GetCursorManager().SetCursor(zyn::e_Cursor::Named, name);
}

void LocationScreen::CalcScene()
{
    LocationInfoScreen::CalcScene();
    // The frame rate is measured only while the screen is active. The drag cursor takes precedence
    // over the object cursor, and either is requested again every frame.
    if (IsActive()) {
        m_FrameRate.Measure(zyn::GetGraphicsTime());
    } else {
        m_FrameRate.Pause();
    }
    if (m_DragScrollActive) {
        static const std::string s_DragCursor = "CursorDragMove";
        RequestCursor(s_DragCursor);
    } else if (!m_ObjectCursor.empty() && IsActive() && IsActivationAllowed()) {
        // Asked at each frame, so a name that names no cursor is looked for again and again:
        // that is the work of the script that named it, and ends once the script is stopped.
        zyn::ScriptWorkCharge charge;
        if (charge.Switch(m_ObjectCursorMaker)) {
            RequestCursor(m_ObjectCursor);
        }
    }
    const float frameTime = GetClock().GetTimeDelta();
    // The glide is stepped only while scrolling is enabled, so under a block it waits rather than
    // ends.
    if (IsScrollEnabled()) {
        KineticStep(frameTime);
    }
    m_pNightDrawer->Update();
    // The layers calc before the effect list, and the back-scroll runs last, on the centre this
    // frame's glide left.
    m_pLocation->GetRootLayer().Calc(frameTime);
    m_pEffects->Calc(frameTime);
    BackScroll(frameTime);
}

void LocationScreen::RenderScene()
{
    StampZPosition();
    zyn::Renderer & renderer = GetRenderer();
    const bool night = m_pNightDrawer->IsNightOn();
    // At night the target is cleared to black and the night shader is set before the location
    // layers draw. The night drawer itself then draws under its own projection, which is restored
    // afterwards.
    if (night) {
        renderer.Clear(zyn::Color::Black());
        renderer.SetFragmentShader(m_pNightDrawer->GetShader());
    }
    RenderLayerType(LocRenderLayer);
    RenderLayerType(LocRenderLocationTop);
    {
        const zyn::RefCounterPtr<zyn::WorldProjection> previous =
            renderer.SetWorldProjection(night ? &m_pNightDrawer->GetProjection() : &GetWorldProjection());
        m_pNightDrawer->Render();
        renderer.SetWorldProjection(previous.Get());
    }
    RenderMargins();
    RenderLayerType(LocRenderLocationOverlayTop);
}

void LocationScreen::RenderLayerType(int renderLayer)
{
    zyn::Renderer & renderer = GetRenderer();
    // At night the location shows only in the flashlight's part of the view.
    const bool underLight = renderLayer <= LocRenderLocationTop && m_pNightDrawer->IsNightOn();
    const zyn::RefCounterPtr<zyn::WorldProjection> previous =
        renderer.SetWorldProjection(underLight ? &m_pNightDrawer->GetProjection() : &GetWorldProjection());
    // What hangs on the root itself (the shades by default) comes first, as a layer's own
    // items come before its children; a root that is its own single level draws them below.
    LocLayer & root = m_pLocation->GetRootLayer();
    const auto & levels = m_pLocation->GetLevelFolders();
    if (levels.empty() || &levels.front()->GetLayer() != &root) {
        root.GetLayerEvents().Signal(&LocLayerEventSink::OnLayerRender, root, renderLayer);
    }
    for (const auto & folder : levels) {
        LocLayer & level = folder->GetLayer();
        // The effects draw after each level's pass of this type. In the base pass, each level's
        // parallax-top pass and its effects follow, so effects draw between levels rather than
        // above all of them.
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

// Each level draws clipped to the part of its rect within the current view, and a level outside
// the view is skipped. Only the base and parallax-top passes are drawn, without effects or the
// night drawer.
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

void LocationScreen::PressAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    if (IsInputBlocked() || !IsNothingHit(hitZ) || IsObjectDragging()) {
        return;
    }
    if (m_KineticActive) {
        // A press that catches the glide only stops it: its release makes no click.
        m_KineticActive = false;
        m_PressStoppedKinetic = true;
    }
    // The glide stops before the cheat-tool check, so a press stops it either way.
    if (IsCheatToolActive()) {
        return;
    }
    m_Pressed = true;
    m_PressPoint = point;
    LocObjectList hits;
    // A press that an object takes ends here. Otherwise, with scrolling enabled, the press becomes
    // the anchor that DragMove waits on.
    if (m_pLocation->HitTest(point, point, hits, HitTestClick) && PressObject(point, hits)) {
        return;
    }
    if (IsScrollEnabled()) {
        m_DragAnchor = point;
        m_DragScrollActive = false;
    }
}

bool LocationScreen::PressObject(const zyn::PointT<int> & point, const LocObjectList & hits)
{
    const zyn::RefCounterPtr<LocObject> taken = m_pLocation->ClickDown(hits);
    if (!taken) {
        return false;
    }
    auto * background = dynamic_cast<LocBackground *>(taken.Get());
    if (!background || !background->IsDragEnabled()) {
        return true;
    }
    // A background still carried when pressed again lets the press go on to the view.
    const bool wasDragging = background->IsDragging();
    // The sentry starts only when no object drag is running yet.
    if (!IsObjectDragging()) {
        LocationScreenDragSentry::Start(*this, point, *background);
    }
    return !wasDragging;
}

void LocationScreen::ReleaseAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    if (!m_Pressed) {
        return;
    }
    m_Pressed = false;
    if (IsInputBlocked()) {
        return;
    }
    // Releasing a drag scroll makes no click; it may start a glide.
    if (m_DragScrollActive) {
        EndDragScroll();
        return;
    }
    if (IsZoomGestureRunning() || IsObjectDragging() || !IsNothingHit(hitZ) || IsCheatToolActive()) {
        return;
    }
    if (m_PressStoppedKinetic) {
        m_PressStoppedKinetic = false;
        return;
    }
    // A pointer that travelled this far was dragged, not clicked.
    if (Distance(point, m_PressPoint) >= 2.0f * static_cast<float>(GetDragDetectShift())) {
        return;
    }
    // With a drag-detect shift of 8, a release just under 16 pixels from the press still clicks.
    Click(point);
}

// Hit-tests again at the release point, so the click goes to what lies under the release.
void LocationScreen::Click(const zyn::PointT<int> & point)
{
    LocObjectList hits;
    m_pLocation->HitTest(point, point, hits, HitTestClick);
    m_pLocation->ClickUp(hits, point);
}

void LocationScreen::UpdateHover(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ)
{
    std::string previous;
    // The swap empties the cursor name, so a hover that hits nothing leaves it empty and then
    // differs from a previous name that was not empty.
    previous.swap(m_ObjectCursor);
    zyn::RefCounterPtr<LocObject> hovered;
    LocObjectList hits;
    if (IsNothingHit(hitZ) && !IsInputBlocked() && m_pLocation->HitTest(point, point, hits, HitTestHover)) {
        m_pLocation->StartAnimations(hits, AnimationStartOnMouseover);
        m_pLocation->GetHoverCursor(m_ObjectCursor, &hovered, hits, nullptr);
    }
    // The cursor maker is kept only when the hovered object's own state names this cursor, so
    // CalcScene charges the request to that script.
    const bool scriptsCursor = hovered && hovered->GetGameState().GetCursor() == m_ObjectCursor;
    m_ObjectCursorMaker = scriptsCursor ? hovered->GetGameState().GetCursorMaker() : zyn::ScriptWorkAccount();
    // Sinks hear only of changes to the name.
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

void LocationScreen::OnMouseMove(zyn::MouseInput & input, const zyn::MouseHitTestInfo & info)
{
    UpdateHover(info.GetMousePosition(), info.GetZPosition());
    if (input.IsMouseButtonDown(zyn::e_MouseButton::Left)) {
        DragMove(info.GetMousePosition(), info.GetZPosition());
    }
}

void LocationScreen::OnMouseLeave(zyn::MouseInput & /*input*/)
{
    EndDragScroll();
}

void LocationScreen::OnTouchesBegan(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // Only the first touch counts, and only when it has just begun; the hover update runs after
    // the press.
    if (touches.empty() || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Began) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = touches.front().GetHitTestInfo();
    PressAt(hit.GetMousePosition(), hit.GetZPosition());
    UpdateHover(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnTouchesEnded(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // The first touch that ended in this batch makes the release.
    const auto ended = std::find_if(touches.begin(), touches.end(), zyn::TouchInPhase(zyn::e_TouchPhase::Ended));
    if (ended == touches.end()) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = ended->GetHitTestInfo();
    ReleaseAt(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnTouchesMoved(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    // Only a single moving touch drags, and not while a zoom gesture runs.
    if (touches.size() != 1 || touches.front().GetTouchPhase() != zyn::e_TouchPhase::Moved ||
        IsZoomGestureRunning()) {
        return;
    }
    const zyn::MouseHitTestInfo & hit = touches.front().GetHitTestInfo();
    UpdateHover(hit.GetMousePosition(), hit.GetZPosition());
    DragMove(hit.GetMousePosition(), hit.GetZPosition());
}

void LocationScreen::OnBeginLocationLoop(Location & /*location*/)
{
    // A new loop reopens the screen: activation is allowed again, and the input blocks and the
    // object cursor are cleared.
    SetActivationAllowed(true);
    SetActive(true);
    RemoveScrollBlock(std::string());
    m_InputBlocks.clear();
    m_ObjectCursor.clear();
    m_ObjectCursorMaker = zyn::ScriptWorkAccount();
}

void LocationScreen::OnEndLocationLoop(Location & /*location*/)
{
    // The screen deactivates while activation is still allowed, then forbids it, so
    // SetActive(true) is refused until the next loop.
    SetActive(false);
    SetActivationAllowed(false);
}

void LocationScreen::OnGesture(zyn::Gesture & /*gesture*/, const zyn::GestureEvent & event)
{
    // A gesture that starts over something else, or while input is blocked, is ignored.
    if (IsInputBlocked() || !IsNothingHit(GetWindow().GetMouseInput().HitTest(event.start))) {
        return;
    }
    // A one-finger swipe goes to the objects; more fingers try a swipe to a passage.
    const bool handled =
        event.touchCount == 1 ? m_pLocation->SwipeObjects(event) : m_pLocation->SwipeToPassage(event);
    if (!handled) {
        return;
    }
    // A handled swipe stops the glide, drops any drag scroll and clears the press point.
    m_KineticActive = false;
    ForgetDragScroll();
    m_PressPoint = c_NoPoint;
}

} // namespace TarnelCore
