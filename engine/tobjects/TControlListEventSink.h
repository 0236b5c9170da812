#pragma once

#include "engine/tobjects/TButtonEventSink.h"
#include "engine/tobjects/TCheckBoxEventSink.h"
#include "engine/tobjects/TEditEventSink.h"
#include "engine/tobjects/TSliderEventSink.h"

namespace zyn {

// Every control event in one interface, so that a screen or panel hears all the controls of
// an object list without subscribing to each.
class TControlListEventSink : public TButtonEventSink,
                              public TCheckBoxEventSink,
                              public TSliderEventSink,
                              public TEditEventSink {
};

} // namespace zyn
