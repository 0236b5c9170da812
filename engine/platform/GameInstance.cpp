#include "engine/platform/GameInstance.h"

#include "engine/platform/SingleInstanceLock.h"
#include "engine/platform/WindowSDL.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zyn::impl {
namespace {

struct HeldLock {
    std::string dataHome;
    std::string className;
    std::unique_ptr<SingleInstanceLock> lock;
};

HeldLock & Held()
{
    static HeldLock s_Held;
    return s_Held;
}

} // namespace

bool GameInstance::CheckOtherInstance(const std::string & dataHome)
{
    HeldLock & held = Held();
    if (held.lock && held.dataHome == dataHome) {
        return false;
    }
    auto lock = std::make_unique<SingleInstanceLock>(dataHome);
    if (lock->IsHeldElsewhere()) {
        // A scripted run that ends here would otherwise leave no trace of why.
        std::fprintf(stderr, "Another instance of this game is running (lock \"%s\"); this one ends.\n",
            lock->GetPath().c_str());
        lock->ActivateRunningInstance();
        return true;
    }
    held.dataHome = dataHome;
    held.className = WindowSDL::CreateClassName();
    held.lock = std::move(lock);
    return false;
}

void GameInstance::PublishWindow(const WindowSDL & window)
{
    HeldLock & held = Held();
    if (held.lock && held.className == window.GetClassName()) {
        held.lock->PublishWindow(window);
    }
}

} // namespace zyn::impl
