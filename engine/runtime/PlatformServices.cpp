#include "engine/runtime/PlatformServices.h"

#include <stdexcept>

namespace zyn {
namespace {

// Constant-initialised, so that it is ready before any static initialiser registers.
PlatformServices::Entries s_Entries;
bool s_Registered = false;

} // namespace

void PlatformServices::Register(const Entries & entries)
{
    s_Entries = entries;
    s_Registered = true;
}

const PlatformServices::Entries & PlatformServices::Get()
{
    if (!s_Registered) {
        throw std::logic_error("No platform services are registered: the program lacks engine/platform.");
    }
    return s_Entries;
}

bool PlatformServices::IsQuitRequested()
{
    return s_Registered && s_Entries.isQuitRequested && s_Entries.isQuitRequested();
}

} // namespace zyn
