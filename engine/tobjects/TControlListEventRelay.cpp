/*
 * Forwards each of the ten control handlers to the same-named TControlListEventSink handler on
 * every subscribed sink, with the arguments unchanged. The Relay helper fixes the source type, so
 * each handler is a single call. The clock is held by a reference-counted pointer and is not read
 * by any forwarding.
 */
#include "engine/tobjects/TControlListEventRelay.h"

#include <utility>

namespace zyn {

namespace {

// Fires a handler of one of the control sinks to the relay's sinks.
template <class ControlSink, class... Params, class... Args>
void Relay(const EventSourceT<TControlListEventSink> & source, void (ControlSink::*handler)(Params...),
           Args &&... args)
{
    // Signal calls the handler on each sink of the relay. Arguments are forwarded as given, so the
    // control itself reaches the sinks as a reference, not a copy.
    source.Signal(handler, std::forward<Args>(args)...);
}

} // namespace

// The clock stays alive through the reference-counted pointer for as long as the relay exists.
TControlListEventRelay::TControlListEventRelay(RendererClock & clock) : m_pClock(&clock) {}

TControlListEventRelay::~TControlListEventRelay() = default;

void TControlListEventRelay::OnButtonStateChanged(TButton & button, e_TButtonState state)
{
    Relay(*this, &TControlListEventSink::OnButtonStateChanged, button, state);
}

void TControlListEventRelay::OnButtonClick(TButton & button)
{
    Relay(*this, &TControlListEventSink::OnButtonClick, button);
}

void TControlListEventRelay::OnButtonRightClick(TButton & button)
{
    Relay(*this, &TControlListEventSink::OnButtonRightClick, button);
}

void TControlListEventRelay::OnButtonClickEx(TButton & button, e_MouseButton mouseButton)
{
    Relay(*this, &TControlListEventSink::OnButtonClickEx, button, mouseButton);
}

void TControlListEventRelay::OnButtonLongPress(TButton & button)
{
    Relay(*this, &TControlListEventSink::OnButtonLongPress, button);
}

void TControlListEventRelay::OnCheckBoxWantChange(TCheckBox & checkBox, bool * allow)
{
    Relay(*this, &TControlListEventSink::OnCheckBoxWantChange, checkBox, allow);
}

void TControlListEventRelay::OnCheckBoxChange(TCheckBox & checkBox)
{
    Relay(*this, &TControlListEventSink::OnCheckBoxChange, checkBox);
}

void TControlListEventRelay::OnSliderValueChange(TSlider & slider)
{
    Relay(*this, &TControlListEventSink::OnSliderValueChange, slider);
}

void TControlListEventRelay::OnSliderStopDragging(TSlider & slider)
{
    Relay(*this, &TControlListEventSink::OnSliderStopDragging, slider);
}

void TControlListEventRelay::OnEditChange(TEdit & edit)
{
    Relay(*this, &TControlListEventSink::OnEditChange, edit);
}

} // namespace zyn
