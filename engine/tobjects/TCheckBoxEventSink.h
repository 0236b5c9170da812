#pragma once

namespace zyn {

class TCheckBox;

// Hears a check box that is about to change (a listener may veto through allow) and that
// changed.
class TCheckBoxEventSink {
public:
    virtual ~TCheckBoxEventSink() = default;
    virtual void OnCheckBoxWantChange(TCheckBox &, bool * /*allow*/) {}
    virtual void OnCheckBoxChange(TCheckBox &) {}
};

} // namespace zyn
