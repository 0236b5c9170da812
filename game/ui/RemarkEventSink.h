#pragma once

namespace TarnelCore {

class Remark;

// Listener of a remark channel. The in-game interface blocks the location's input while a
// blocking remark is shown; waited operations finish when a remark is closed.
class RemarkEventSink {
public:
    virtual ~RemarkEventSink() = default;

    virtual void OnRemarkShown(Remark & /*remark*/, bool /*blocking*/) {}
    // Not heard for a remark that a newer one replaced.
    virtual void OnRemarkClosed(Remark & /*remark*/) {}
};

} // namespace TarnelCore
