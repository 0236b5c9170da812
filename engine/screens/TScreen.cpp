/*
 * Builds a screen from its settings node and subscribes to its objects' control list until
 * destruction. Each frame, CalcScene advances the objects by the screen clock's delta. RenderScene
 * installs the screen's projection, draws the background either as a scene clear or as a rectangle
 * at GetScreenRect, then draws the objects and restores the previous projection. A negative width
 * or height stands for the projected world's extent in that direction.
 */
#include "engine/screens/TScreen.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/screens/ScreenStylerRegistry.h"
#include "engine/screens/TransitionInfo.h"
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TObjectPlacement.h"

namespace zyn {

namespace {

bool IsOpaque(const Color & color)
{
    return color.a == 255;
}

} // namespace

TScreen::TScreen(GameContext & context, ProgressInfo progress, const TScreenSettings & settings)
    : Screen(context), m_Settings(settings), m_Censor(*this)
{
    m_Placement.SetPositionCensor(&m_Censor);
    WriteLogLine("creating");
    const SettingsNode & node = m_Settings.Get();
    RefCounterPtr<SettingsNode> projection;
    if (node.GetChild("WorldProjection", false, projection)) {
        m_pProjection = new WorldProjection(*projection);
    }
    SetBackgroundColor(node.GetValue("BackgroundColor", Color::NoColor()));
    m_Transparent = node.GetValue("Transparent", true);
    LoadRectPlacement(node, m_Placement);
    // These are -1 when the setting is missing, so GetScreenRect then takes the projected world's
    // size.
    m_Width = node.GetFloat("Width{os}", -1.0f);
    m_Height = node.GetFloat("Height{os}", -1.0f);
    m_pObjects = TObjectList::Create(*this, node, progress);
    LoadScreenStyler(node);
    for (const e_Transition which : {e_Transition::Open, e_Transition::Close}) {
        TransitionInfo info;
        info.Load(node, which);
        SetTransition(which, info);
    }
    progress.SetProgress(1.0f);
    m_pObjects->GetControls().AddSink(*this);
}

TScreen::~TScreen()
{
    m_pObjects->GetControls().RemoveSink(*this);
    WriteLogLine("destroyed");
}

void TScreen::WriteLogLine(const char * what) const
{
    WriteFrameworkRecord(e_LogRecord::Info,
                         std::string("TScreen ") + what + ". Id: " + m_Settings.Get().GetPath().String());
}

void TScreen::LoadScreenStyler(const SettingsNode & node)
{
    const std::string name = node.GetString("Styler", std::string());
    if (name.empty()) {
        return;
    }
    // A name that no factory has is no error: the game may not supply that styler.
    const RefCounterPtr<ScreenStylerFactory> factory = ScreenStylerRegistry::Instance().FindFactory(name);
    if (!factory) {
        return;
    }
    RefCounterPtr<ScreenStyler> styler;
    factory->CreateStyler(*this, styler);
    SetScreenStyler(styler);
}

bool TScreen::IsTransparent() const
{
    // An opaque background with width and height both negative covers the whole window, so the
    // screen hides what lies below it whatever "Transparent" says. If only one of them is
    // negative, the setting decides.
    if (m_pBackground && IsOpaque(m_pBackground->GetColor()) && m_Width < 0.0f && m_Height < 0.0f) {
        return false;
    }
    return m_Transparent;
}

WorldProjection & TScreen::GetWorldProjection() const
{
    return m_pProjection ? *m_pProjection : Screen::GetWorldProjection();
}

void TScreen::SetWorldProjection(WorldProjection * projection)
{
    m_pProjection = projection;
}

void TScreen::Recreate(ProgressInfo progress)
{
    // Held here: without holders to re-point, the replacement is released again.
    const RefCounterPtr<TScreen> replacement(new TScreen(GetContext(), progress, CloneScreenSettings()));
    HandleRecreate(replacement.Get());
}

void TScreen::CalcScene()
{
    Screen::CalcScene();
    // The objects advance by this frame's delta from the screen clock, after the base class's own
    // calculation.
    m_pObjects->CalcScene(GetClock().GetTimeDelta());
}

void TScreen::RenderScene()
{
    StampZPosition();
    Renderer & renderer = GetRenderer();
    // The renderer's previous projection is kept and restored at the end, so screens drawn after
    // this one keep their own projection.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    if (m_pBackground) {
        // An opaque background that spans the window in either direction clears the scene,
        // erasing what the screens below drew where this one lets them be seen.
        if (IsOpaque(m_pBackground->GetColor()) && (m_Width < 0.0f || m_Height < 0.0f)) {
            renderer.ClearScene(m_pBackground->GetColor());
        } else {
            RectT<float> rect;
            GetScreenRect(rect);
            // A translucent or sized background is placed on the screen's rect every frame, so
            // changes to size or placement take effect without rebuilding the fill.
            m_pBackground->Placement().SetPosition(rect.left, rect.top, e_ValueTerm::Term0);
            m_pBackground->SetSize(rect.GetWidth(), rect.GetHeight());
            m_pBackground->Render();
        }
    }
    RenderObjects();
    renderer.SetWorldProjection(previous.Get());
}

void TScreen::RenderObjects()
{
    m_pObjects->Render();
}

void TScreen::GetScreenRect(RectT<float> & rect) const
{
    RectT<float> world;
    GetProjectedRect(world);
    // With m_Width -1 and a projected world 1024 wide, the rect is 1024 wide. With m_Width 300 it
    // is 300 wide, and the placement picks the top-left for that width.
    const float width = m_Width < 0.0f ? world.GetWidth() : m_Width;
    const float height = m_Height < 0.0f ? world.GetHeight() : m_Height;
    const PointT<float> topLeft = m_Placement.GetTopLeft(width, height, true);
    rect = RectT<float>(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}

RefCounterPtr<SettingsNode> TScreen::GetPropertiesNode() const
{
    RefCounterPtr<SettingsNode> properties;
    if (!m_Settings.Get().GetChild("Properties", false, properties)) {
        // When no child exists, a fresh empty node is returned, so callers always receive a node.
        properties = new SettingsNode();
    }
    return properties;
}

Color TScreen::GetBackgroundColor() const
{
    return m_pBackground ? m_pBackground->GetColor() : Color::NoColor();
}

void TScreen::SetBackgroundColor(const Color & color)
{
    if (color == Color::NoColor()) {
        m_pBackground = nullptr;
        return;
    }
    // Each call makes a new fill that replaces the previous one; its position and size are set
    // only when drawing.
    m_pBackground = new FillRect(GetRenderer(), 0.0f, 0.0f, color);
}

void TScreen::SetScreenSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    // The styler is told only after the new size is stored, so its layout sees that size.
    if (m_pStyler) {
        m_pStyler->OnScreenSizeChanged(*this);
    }
}

void TScreen::SetScreenStyler(RefCounterPtr<ScreenStyler> styler)
{
    m_pStyler = std::move(styler);
}

void TScreen::OnScreenShow()
{
    WriteLogLine("show");
}

void TScreen::OnActivate()
{
    WriteLogLine("activate");
}

} // namespace zyn
