/*
 * Combines a WorldView and a Viewport into one window mapping and caches it. Each constructor
 * subscribes the projection to its own view and viewport and, when the viewport is
 * parent-relative, to the parent projection. Any notification from these sources clears the cache
 * and is passed on to this projection's sinks. GetMapRects recomputes the mapping only when the
 * window size differs from the cached one or the cache was cleared.
 */
#include "engine/graphics/view/WorldProjection.h"

#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/resources/SettingsNode.h"

namespace zyn {
WorldProjection::WorldProjection(const WorldView & view) : m_View(view)
{
    // Subscribing comes last, once both members exist.
    Subscribe();
}

WorldProjection::WorldProjection(const RectT<float> & world) : m_View(world)
{
    Subscribe();
}

WorldProjection::WorldProjection(const GraphicsWindow & window) : m_View(window)
{
    Subscribe();
}

WorldProjection::WorldProjection(const SettingsNode & settings)
    : m_View(RectT<float>(0.0f, 0.0f, settings.GetFloatWithin("Width", 1024.0f, 1.0f, c_MaxWorldSize),
                          settings.GetFloatWithin("Height", 768.0f, 1.0f, c_MaxWorldSize))),
      m_Viewport(StringToViewportRatio(settings.GetString("KeepAspectRatio", std::string())))
{
    RefCounterPtr<SettingsNode> params;
    if (settings.GetChild("AspectRatioParams", false, params)) {
        bool limit = true;
        PointT<float> anchor;
        float difX = 0.0f;
        float difY = 0.0f;
        e_ViewportRatio fallback = e_ViewportRatio::Cut;
        // Reading the current values first makes each missing key keep the viewport's default; the
        // anchor is not read from the settings.
        m_Viewport.GetWindowModeParams(&limit, &anchor, &difX, &difY, &fallback);
        m_Viewport.SetWindowModeParams(params->GetValue("LimitViewToWindowDifference", limit), anchor,
                                       params->GetFloat("MaxViewToWindowSizeDifX", difX),
                                       params->GetFloat("MaxViewToWindowSizeDifY", difY),
                                       StringToViewportRatio(params->GetString("FallbackAspectRatio", ViewportRatioToString(fallback))));
    }
    Subscribe();
}

WorldProjection::WorldProjection(const WorldProjection & other)
    : VirtualRefCounter(),
      RefCounter(),
      EventSourceT<WorldProjectionEventSink>(),
      WorldViewEventSink(),
      ViewportEventSink(),
      WorldProjectionEventSink(),
      m_View(other.m_View),
      m_Viewport(other.m_Viewport)
{
    // The copied viewport still names the parent, so Subscribe also starts listening to it.
    Subscribe();
}

WorldProjection::~WorldProjection()
{
    // Every subscription made by Subscribe and FollowParent is undone here, so no source keeps
    // calling a destroyed sink.
    m_View.RemoveSink(*this);
    m_Viewport.RemoveSink(*this);
    if (m_pListenedParent) {
        m_pListenedParent->RemoveSink(*this);
    }
}

void WorldProjection::Subscribe()
{
    m_View.AddSink(*this);
    m_Viewport.AddSink(*this);
    FollowParent();
}

// A parent-relative viewport maps through its parent's mapping, so the cached mapping is
// stale whenever the parent changes: listen to the parent as long as it is the parent.
void WorldProjection::FollowParent()
{
    WorldProjection * parent = m_Viewport.IsWindowRelative() ? nullptr : m_Viewport.GetParentProjection();
    // An unchanged parent returns early so the same sink is not added twice.
    if (parent == m_pListenedParent) {
        return;
    }
    if (m_pListenedParent) {
        m_pListenedParent->RemoveSink(*this);
    }
    m_pListenedParent = parent;
    if (m_pListenedParent) {
        m_pListenedParent->AddSink(*this);
    }
}

bool WorldProjection::GetMapRects(const PointT<int> & windowSize, RectT<float> * world, RectT<float> * window)
{
    bool mapped = true;
    // (0, 0) marks an empty cache; it is never a size that maps.
    if (windowSize != m_CachedSize || m_CachedSize == PointT<int>()) {
        // On failure the cached size is left as it was, so the next call tries again; the cached
        // rectangles keep the last success because Viewport writes its outputs only when it maps.
        mapped = m_Viewport.GetMapRects(m_View, windowSize, &m_CachedWorld, &m_CachedWindow);
        if (mapped) {
            m_CachedSize = windowSize;
        }
    }
    if (world) {
        *world = m_CachedWorld;
    }
    if (window) {
        *window = m_CachedWindow;
    }
    return mapped;
}

CoordConv WorldProjection::GetCoordConv(const GraphicsWindow & window)
{
    return GetCoordConv(window.GetVideoModeSize());
}

CoordConv WorldProjection::GetCoordConv(const PointT<int> & windowSize)
{
    RectT<float> world;
    RectT<float> window;
    if (!GetMapRects(windowSize, &world, &window)) {
        return CoordConv();
    }
    return CoordConv(world, window);
}

void WorldProjection::Changed(unsigned flags)
{
    // Clearing the size forces the next GetMapRects to recompute.
    m_CachedSize = PointT<int>();
    Signal(&WorldProjectionEventSink::OnWorldProjectionChanged, *this, flags);
}

void WorldProjection::OnWorldViewChanged(WorldView &)
{
    Changed(c_ProjectionViewChanged);
}

void WorldProjection::OnViewportChanged(Viewport &)
{
    // The viewport may now point to another parent or be window-relative, so listening is updated
    // before sinks hear of the change.
    FollowParent();
    Changed(c_ProjectionViewportChanged);
}

void WorldProjection::OnWorldProjectionChanged(WorldProjection &, unsigned)
{
    // A parent's change moves where the parent rectangle lands, so it is reported as a viewport
    // change.
    Changed(c_ProjectionViewportChanged);
}

void MakeClipProjection(WorldProjection & parent, const RectT<float> & clip, RefCounterPtr<WorldProjection> & out)
{
    // The copy starts with the parent's view and viewport settings; the view is then narrowed to
    // the clip and the viewport set to the same clip in the parent's world, which makes the new
    // projection listen to the parent.
    RefCounterPtr<WorldProjection> projection(new WorldProjection(parent));
    projection->GetWorldView().SetViewRect(clip);
    projection->GetViewport().SetViewport(parent, clip);
    out = projection;
}

} // namespace zyn
