/*
 * Routes cursor choices to the CursorManagerImpl that registered last, and does nothing while none
 * is registered. SetCursor turns a cursor kind into a cursor name and falls back to the standard
 * cursor when that name fails. GetCursor maps the current name back to a kind.
 */
#include "engine/screens/CursorManager.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/shell/Window.h"

namespace zyn {

const char * const CursorManager::c_StandardName = "CursorStd";
const char * const CursorManager::c_AnimatedName = "CursorAni";

// The old/new pair lets a replacement register before its predecessor unregisters. The
// predecessor's later call, with itself as old, no longer matches, so the replacement stays in
// place.
void CursorManager::SetCursorManagerImpl(impl::CursorManagerImpl * old, impl::CursorManagerImpl * impl)
{
    if (impl) {
        m_pImpl = impl;
    } else if (m_pImpl == old) {
        m_pImpl = nullptr;
    }
}

void CursorManager::SetCursor(e_Cursor cursor, const std::string & name)
{
    if (!m_pImpl) {
        return;
    }
    if (m_SystemCursorMode) {
        m_pImpl->SetSystemCursor(true);
        return;
    }
    switch (cursor) {
    case e_Cursor::Standard: m_pImpl->SetCursor(c_StandardName); return;
    case e_Cursor::Animated:
        if (!m_pImpl->SetCursor(c_AnimatedName)) {
            m_pImpl->SetCursor(c_StandardName);
        }
        return;
    // Example: an unknown name fails, and the recursive call then selects the standard name.
    // System cursor mode was already ruled out above.
    case e_Cursor::Named:
        if (!m_pImpl->SetCursor(name)) {
            SetCursor(e_Cursor::Standard, std::string());
        }
        return;
    default: m_pImpl->SetSystemCursor(true); return;
    }
}

e_Cursor CursorManager::GetCursor() const
{
    if (!m_pImpl || m_pImpl->IsSystemCursor()) {
        return e_Cursor::System;
    }
    const std::string name = m_pImpl->GetCursorName();
    if (name == c_StandardName) {
        return e_Cursor::Standard;
    }
    // Any other name, including a named cursor, reads back as System.
    return name == c_AnimatedName ? e_Cursor::Animated : e_Cursor::System;
}

void CursorManager::ShowCursor(bool show)
{
    if (m_pImpl) {
        m_pImpl->ShowCursor(show);
    }
}

bool CursorManager::IsCursorShown() const
{
    return m_pImpl && m_pImpl->IsCursorShown();
}

PointT<float> CursorManager::GetCursorPosition(Renderer & renderer)
{
    // A dynamic_cast to a reference throws std::bad_cast when the renderer's window is not a
    // Window.
    auto & window = dynamic_cast<Window &>(renderer.GetWindow());
    const PointT<int> mouse = window.GetMouseInput().GetMousePosition();
    return renderer.GetWorldProjection().GetCoordConv(window).WindowToWorld(mouse);
}

} // namespace zyn
