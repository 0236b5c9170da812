/*
 * Listener hooks for a slider's value changes and drag ends; both do nothing by default.
 */
#pragma once

namespace zyn {

class TSlider;

class TSliderEventSink {
public:
    virtual ~TSliderEventSink() = default;
    virtual void OnSliderValueChange(TSlider &) {}
    virtual void OnSliderStopDragging(TSlider &) {}
};

} // namespace zyn
