#include "engine/platform/GameInstance.h"

#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/platform/SingleInstanceLock.h"
#include "engine/platform/WindowSDL.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/ExceptionStream.h"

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
        lock->ActivateRunningInstance();
        return true;
    }
    // A game that ran without the lock could run beside another one on the same players, and
    // the second would take the first for a crashed run: the player is told why instead.
    if (lock->GetFolder() < 0) {
        ApplicationDataStorage::ThrowUnusableLocation(dataHome, lock->GetFailure());
    }
    if (!lock->IsAcquired()) {
        ExceptionStream() << "The game cannot make sure that it is the only one running on the folder \"" << dataHome
                          << "\": the system refuses to lock it. " << lock->GetFailure() << zyn::ExceptionStreamEnd;
    }
    DataHomeFolderPosix::Hold(dataHome, lock->GetFolder());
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
