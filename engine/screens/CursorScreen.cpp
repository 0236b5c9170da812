/*
 * Draws the game's own cursor as a TObject chosen by name from the cursor objects loaded at
 * creation, and serves as the cursor manager's implementation for as long as it lives. Selection
 * calls only record the wish and set a dirty flag. CalcScene runs UpdateCursor first, which
 * resolves the cursor object and switches the window's system cursor on or off; it then animates
 * the cursor and refreshes the frame-rate text. RenderScene draws that text, the click effects and
 * the cursor under the screen's own world projection.
 */
#include "engine/screens/CursorScreen.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/GameContext.h"
#include "engine/shell/Window.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"

#include <cstdio>

namespace zyn::impl {
namespace {

const char * const c_CursorsPath = "framework/TCursor";
const char * const c_FrameRateFont = "FPS14";
constexpr unsigned c_FrameRateStyle = 4;

// Data without cursors of its own is a normal choice (the system cursor is shown), so a
// missing node is no error; a node that does not load is one.
RefCounterPtr<TObjectList> LoadCursors(Screen & screen)
{
    RefCounterPtr<SettingsNode> node;
    if (!ResourceLoader::Instance().Settings().GetSettingsNodeEx(XmlPath(c_CursorsPath), node)) {
        return RefCounterPtr<TObjectList>();
    }
    // A load failure also yields no list, so the screen behaves as if no cursors were described.
    try {
        return TObjectList::CreateOneType(screen, *node, ProgressInfo::NoProgress());
    } catch (const Exception &) {
        return RefCounterPtr<TObjectList>();
    }
}

} // namespace

CursorScreen::CursorScreen(GameContext & context) : Screen(context)
{
    m_pCursors = LoadCursors(*this);
    // An empty list counts the same as no list, and the system cursor starts out chosen.
    const bool noCursors = !m_pCursors || m_pCursors->GetObjectVector().empty();
    m_SystemCursor = noCursors;
    if (!noCursors && m_CurrentName.empty()) {
        m_CurrentName = m_pCursors->GetObjectVector().front()->GetObjectName();
    }
    // A null old value makes this screen replace whatever implementation was registered before.
    context.GetCursorManager().SetCursorManagerImpl(nullptr, this);
    if (RuntimeEnvironment::IsDebugMode()) {
        ShowFrameRate();
    }
    SetActive(true);
}

CursorScreen::~CursorScreen()
{
    // Passing itself as old clears the manager only while this screen is still the registered one.
    // A replacement made by Recreate has already taken its place by then.
    GetContext().GetCursorManager().SetCursorManagerImpl(this, nullptr);
}

void CursorScreen::ShowFrameRate()
{
    // A second call keeps the existing text. A missing font leaves no text, so the frame rate is
    // simply not shown.
    if (m_pFrameRateText) {
        return;
    }
    try {
        RefCounterPtr<BitmapFont> font;
        GetFontManager().GetFont(c_FrameRateFont, font);
        m_pFrameRateText = new Text(*font, std::string(), true, PointT<float>(200.0f, 100.0f), c_FrameRateStyle,
            PointT<float>(0.0f, 0.0f));
        m_pFrameRateText->Placement().SetCenter(0.5f, 0.0f);
        m_pFrameRateText->SetAlpha(0.5f, e_ValueTerm::Term0);
    } catch (const Exception &) {
        m_pFrameRateText.Reset();
    }
}

std::string CursorScreen::FormatFrameRate(float frameRate, float calcRate)
{
    // The negated test also rejects NaN. Example: 59.94 and 120 give "59.9 120.0", while 59.94 and
    // 1500 give "59.9".
    if (!(frameRate > 0.0f)) {
        return std::string();
    }
    char text[64];
    if (calcRate < 1000.0f) {
        std::snprintf(text, sizeof(text), "%.1f %.1f", frameRate, calcRate);
    } else {
        std::snprintf(text, sizeof(text), "%.1f", frameRate);
    }
    return text;
}

bool CursorScreen::FindCursor(const std::string & name, RefCounterPtr<TObject> & out) const
{
    // The first object in list order whose node path ends with the name wins.
    for (const auto & object : m_pCursors->GetObjectVector()) {
        auto * cursor = dynamic_cast<TObject *>(object.Get());
        if (cursor && cursor->GetObjectNode().GetPath().IsEndsWith(XmlPath(name))) {
            out = cursor;
            return true;
        }
    }
    return false;
}

bool CursorScreen::SetCursor(const std::string & name)
{
    // The window is asked first. Without cursor objects, its answer is the whole result; with
    // them, only a known object name succeeds.
    const bool resource = GetWindow().SetCursorByName(name);
    if (!m_pCursors) {
        return resource;
    }
    RefCounterPtr<TObject> found;
    if (!FindCursor(name, found)) {
        return false;
    }
    m_RequestedName = name;
    m_CurrentName = name;
    m_SystemCursor = false;
    m_Dirty = true;
    return true;
}

void CursorScreen::SetSystemCursor(bool on)
{
    m_SystemCursor = on;
    if (on) {
        GetWindow().SetCursorByName(std::string());
    }
    m_Dirty = true;
}

void CursorScreen::ShowCursor(bool show)
{
    m_Shown = show;
    m_Dirty = true;
}

void CursorScreen::UpdateCursor()
{
    if (!m_Dirty) {
        return;
    }
    // The flag is cleared before deciding, so the low frame rate is checked again only after a
    // selection, show or hide has set it.
    m_Dirty = false;
    bool wantSystem = false;
    if (m_Shown && (m_SystemCursor || GetRenderer().GetProfiler().IsLowFrameRate())) {
        wantSystem = true;
        m_pCursor.Reset();
    } else {
        // The object found last is kept while its name still matches, so a repeated selection does
        // not search the list again.
        if (!m_pCursor || m_pCursor->GetObjectName() != m_CurrentName) {
            m_pCursor.Reset();
            if (m_pCursors && !m_CurrentName.empty()) {
                FindCursor(m_CurrentName, m_pCursor);
            }
        }
        // A hidden cursor never brings up the system cursor; a shown cursor with no object does.
        wantSystem = !m_pCursor && m_Shown;
    }
    Window & window = GetWindow();
    if (window.IsSystemCursorShown() != wantSystem) {
        window.ShowSystemCursor(wantSystem);
    }
}

void CursorScreen::Recreate(ProgressInfo)
{
    // The new screen registers itself with the cursor manager in its constructor, before this
    // screen is destroyed.
    RefCounterPtr<CursorScreen> replacement(new CursorScreen(GetContext()));
    HandleRecreate(replacement.Get());
}

void CursorScreen::CalcScene()
{
    UpdateCursor();
    const float dt = GetClock().GetTimeDelta();
    if (m_pCursor) {
        m_pCursor->CalcScene(dt);
    }
    const PerformanceProfiler & profiler = GetRenderer().GetProfiler();
    const std::string rate = FormatFrameRate(profiler.GetFrameRate(), profiler.GetCalcFrameRate());
    if (m_pFrameRateText && m_pFrameRateText->GetText() != rate) {
        m_pFrameRateText->SetText(rate, false);
    }
    if (DebugLog::Instance().IsEnabled()) {
        // The timer starts at zero, so the first frame with the debug log enabled logs at once,
        // and later frames log every c_FrameRateLogInterval seconds.
        m_FrameRateLogTimer -= dt;
        if (m_FrameRateLogTimer <= 0.0f) {
            m_FrameRateLogTimer = c_FrameRateLogInterval;
            WriteFrameworkRecord(e_LogRecord::Info, "FrameRate: " + rate);
        }
    }
    m_ClickEffects.CalcScene(dt);
}

void CursorScreen::RenderScene()
{
    Renderer & renderer = GetRenderer();
    // The screen's own projection is used for drawing, and the previous one is put back at the end
    // so the screens beneath keep theirs.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    if (m_pFrameRateText) {
        RectT<float> world;
        GetProjectedRect(world);
        m_pFrameRateText->Placement().SetPosition(world.GetCenter().x, world.top, e_ValueTerm::Term0);
        m_pFrameRateText->Render();
    }
    // Click effects are drawn first so the cursor lies above them. Nothing is drawn while the
    // mouse is outside the window.
    if (m_pCursor && m_Shown && !m_SystemCursor && GetWindow().GetMouseInput().IsMouseInside()) {
        m_ClickEffects.Render();
        m_pCursor->Render();
    }
    renderer.SetWorldProjection(previous.Get());
}

} // namespace zyn::impl
