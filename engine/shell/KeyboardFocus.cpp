/*
 * Keeps at most one sink subscribed to a screen's keyboard source, and asks the window to show its
 * keyboard exactly while a sink holds the focus.
 */
#include "engine/shell/KeyboardFocus.h"

#include "engine/shell/Window.h"

namespace zyn {

KeyboardFocus::KeyboardFocus(EventSourceT<KeyboardInputEventSink> & source, Window & window)
    : m_Source(source), m_pWindow(&window)
{
}

KeyboardFocus::~KeyboardFocus()
{
    // Unsubscribes the focused sink, so the source keeps no pointer to it after the focus object
    // is gone.
    if (m_pFocused) {
        m_Source.RemoveSink(*m_pFocused);
    }
}

void KeyboardFocus::SetFocus(KeyboardInputEventSink * sink)
{
    // The old sink leaves before the new one joins; giving the focus to the current holder removes
    // it and adds it again.
    if (m_pFocused) {
        m_Source.RemoveSink(*m_pFocused);
    }
    m_pFocused = sink;
    if (m_pFocused) {
        m_Source.AddSink(*m_pFocused);
    }
    m_pWindow->ShowKeyboard(m_pFocused != nullptr);
}

} // namespace zyn
