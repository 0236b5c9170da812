#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/shell/Mail.h"

namespace zyn::impl {

// Mail through the desktop's "xdg-email", which opens the player's mail program with the
// message filled in. It has no way to say whether the player sent or dropped the message,
// so a message it handed over counts as sent. The sender is the mail program's own.
class MailXdg : public FrameworkSingleton, public Mail {
public:
    // "xdg-email" is on PATH, looked up anew on every call.
    bool IsAvailable() override;

private:
    friend class zyn::FrameworkSingletonFactory;
    MailXdg() = default;
    ~MailXdg() override = default;

    void Send(Window & window) override;
};

} // namespace zyn::impl
