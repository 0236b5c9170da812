#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {

class PrimitiveRenderer;

class PrimitiveRendererEventSink {
public:
    virtual ~PrimitiveRendererEventSink() = default;
    // A primitive renderer is about to draw: pending work of others must reach the device first.
    virtual void OnBeforeRenderPrimitives(PrimitiveRenderer &) {}
};

// The engine-wide source through which a primitive renderer about to draw makes every batcher
// flush first, so the application's draw order holds across vertex formats.
class PrimitiveRendererEvents : public FrameworkSingleton, public EventSourceT<PrimitiveRendererEventSink> {
public:
    static PrimitiveRendererEvents & Instance();

private:
    friend class FrameworkSingletonFactory;
    PrimitiveRendererEvents() = default;
};

} // namespace zyn
