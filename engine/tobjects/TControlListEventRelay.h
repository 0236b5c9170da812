#pragma once

#include "engine/graphics/timing/RendererClock.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "engine/tobjects/TControlListEventSink.h"

namespace zyn {

// Fires every control event it hears again, unchanged, to its own sinks.
class TControlListEventRelay : public TControlListEventSink, public EventSourceT<TControlListEventSink> {
public:
    explicit TControlListEventRelay(RendererClock & clock);
    ~TControlListEventRelay() override;
    TControlListEventRelay(const TControlListEventRelay &) = delete;
    TControlListEventRelay & operator=(const TControlListEventRelay &) = delete;

    void OnButtonStateChanged(TButton & button, e_TButtonState state) override;
    void OnButtonClick(TButton & button) override;
    void OnButtonRightClick(TButton & button) override;
    void OnButtonClickEx(TButton & button, e_MouseButton mouseButton) override;
    void OnButtonLongPress(TButton & button) override;
    // The same flag goes on, so that a listener's veto reaches the check box.
    void OnCheckBoxWantChange(TCheckBox & checkBox, bool * allow) override;
    void OnCheckBoxChange(TCheckBox & checkBox) override;
    void OnSliderValueChange(TSlider & slider) override;
    void OnSliderStopDragging(TSlider & slider) override;
    void OnEditChange(TEdit & edit) override;

private:
    RefCounterPtr<RendererClock> m_pClock;
};

} // namespace zyn
