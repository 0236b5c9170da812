#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/tobjects/TButtonEventSink.h"
#include "engine/tobjects/TControl.h"

namespace zyn {

// A push button: a control that tells its sinks when it is clicked. The look and the input
// handling belong to the concrete buttons.
class TButton : public TControl, public EventSourceT<TButtonEventSink> {
public:
    TButton(Screen & screen, SettingsNode & node) : TControl(screen, node) {}
};

} // namespace zyn
