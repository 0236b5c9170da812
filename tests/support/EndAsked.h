#pragma once

#include "engine/runtime/PlatformServices.h"

namespace zyn::test {

// While it lives, the program counts as asked to end, as after SIGTERM or the window's close
// before the game's loop has taken the request.
class EndAsked {
public:
    EndAsked() : m_Saved(PlatformServices::Get())
    {
        PlatformServices::Entries entries = m_Saved;
        entries.isQuitRequested = [] { return true; };
        PlatformServices::Register(entries);
    }
    ~EndAsked() { PlatformServices::Register(m_Saved); }
    EndAsked(const EndAsked &) = delete;
    EndAsked & operator=(const EndAsked &) = delete;

private:
    PlatformServices::Entries m_Saved;
};

} // namespace zyn::test
