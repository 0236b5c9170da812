/*
 * Runs the manager's layers from the root screen and reads the manager's layer fields directly.
 * CalcScene resets the cursor, calculates the enabled main, popup and overlay layers, then the
 * manager, then the cursor layer. RenderOffscreen goes through the layers in the same order.
 * RenderScene draws from the bottom up, skips any layer hidden beneath an opaque one, and breaks
 * on allocation for the whole pass.
 */
#include "engine/screens/SuperScreen.h"

#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/ScreenManager.h"

namespace zyn::impl {
namespace {

// The render pass must not allocate; the switch is off again however the pass ends.
class NoAllocationScope {
public:
    NoAllocationScope() { RuntimeEnvironment::BreakOnMemoryAlloc(true); }
    ~NoAllocationScope() { RuntimeEnvironment::BreakOnMemoryAlloc(false); }
    NoAllocationScope(const NoAllocationScope &) = delete;
    NoAllocationScope & operator=(const NoAllocationScope &) = delete;
};

void CalcIfEnabled(Screen * screen)
{
    if (screen && screen->IsEnabled()) {
        screen->CalcScene();
    }
}

void RenderOffscreenIfEnabled(Screen * screen)
{
    if (screen && screen->IsEnabled()) {
        screen->RenderOffscreen();
    }
}

bool IsLayerTransparent(const Screen * layer)
{
    // A missing layer hides nothing below it, so it counts as transparent.
    return !layer || layer->IsTransparent();
}

} // namespace

SuperScreen::SuperScreen(ScreenManager & manager) : Screen(manager.GetContext()), m_pManager(&manager)
{
    SetActive(true);
}

SuperScreen::~SuperScreen() = default;

void SuperScreen::Recreate(ProgressInfo)
{
    // The new root screen is built on the same manager and handed over, and the local pointer
    // holds a reference to it during the hand-over.
    RefCounterPtr<SuperScreen> replacement(new SuperScreen(*m_pManager));
    HandleRecreate(replacement.Get());
}

void SuperScreen::CalcScene()
{
    // The cursor is reset before any layer calculates, so a layer calculated afterwards can set
    // its own cursor for this frame.
    GetCursorManager().SetCursor(e_Cursor::Standard, std::string());
    ScreenManager & manager = *m_pManager;
    CalcIfEnabled(manager.m_pMain.Get());
    CalcIfEnabled(manager.m_pPopups.Get());
    CalcIfEnabled(manager.m_pOverlays.Get());
    manager.CalcScene();
    CalcIfEnabled(manager.m_pCursor.Get());
}

void SuperScreen::RenderOffscreen()
{
    ScreenManager & manager = *m_pManager;
    RenderOffscreenIfEnabled(manager.m_pMain.Get());
    RenderOffscreenIfEnabled(manager.m_pPopups.Get());
    RenderOffscreenIfEnabled(manager.m_pOverlays.Get());
    // The cursor layer renders offscreen whether or not it is enabled.
    if (manager.m_pCursor) {
        manager.m_pCursor->RenderOffscreen();
    }
}

void SuperScreen::RenderScene()
{
    NoAllocationScope noAllocation;
    ScreenManager & manager = *m_pManager;
    const bool popupsTransparent = IsLayerTransparent(manager.m_pPopups.Get());
    const bool overlaysTransparent = IsLayerTransparent(manager.m_pOverlays.Get());
    // For example, transparent popups under an opaque overlay leave only the overlay and the
    // cursor drawn. Opaque popups under transparent overlays draw popups, overlays and cursor.
    if (manager.m_pMain && popupsTransparent && overlaysTransparent) {
        manager.m_pMain->RenderScene();
    }
    if (manager.m_pPopups && overlaysTransparent) {
        manager.m_pPopups->RenderScene();
    }
    if (manager.m_pOverlays) {
        manager.m_pOverlays->RenderScene();
    }
    if (manager.m_pCursor) {
        manager.m_pCursor->RenderScene();
    }
}

} // namespace zyn::impl
