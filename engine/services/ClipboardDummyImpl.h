#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/services/Clipboard.h"

namespace zyn {

// No clipboard for the game here: text put there is dropped and none can be taken.
class ClipboardDummyImpl : public FrameworkSingleton, public Clipboard {
public:
    void SetText(const std::string &) override {}
    bool GetText(std::string &) override { return false; }

private:
    friend class zyn::FrameworkSingletonFactory;
    ClipboardDummyImpl() = default;
    ~ClipboardDummyImpl() override = default;
};

} // namespace zyn
