/*
 * Listener for edit-control changes; its one handler is empty unless overridden.
 */
#pragma once

namespace zyn {

class TEdit;

class TEditEventSink {
public:
    virtual ~TEditEventSink() = default;
    virtual void OnEditChange(TEdit &) {}
};

} // namespace zyn
