/*
 * Builds the window's touch input over its mouse, and signals activity changes and custom messages
 * to the window's sinks.
 */
#include "engine/shell/Window.h"

namespace zyn {

Window::Window() : m_Touch(m_Mouse)
{
}

void Window::SetActiveOverride(bool active)
{
    const bool wasActive = IsActive();
    m_ActiveOverride = active;
    if (IsActive() != wasActive) {
        Signal(&WindowEventSink::OnWindowActivityChanged, *this);
    }
}

void Window::FireCustomMessage(const std::string & text)
{
    Signal(&WindowEventSink::OnWindowCustomMessage, *this, text);
}

} // namespace zyn
