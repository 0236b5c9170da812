/*
 * Answers the user's name and home folder from the POSIX user database; GetName uses the effective
 * user id, the home fallback the real one.
 */
#include "engine/runtime/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zyn {

std::string UserAccount::GetName()
{
    return GetNameOf(::geteuid());
}

std::string UserAccount::GetNameOf(unsigned user)
{
    const passwd * entry = ::getpwuid(user);
    // An id with no entry answers its number, so 1000 gives "1000".
    return entry && entry->pw_name ? entry->pw_name : std::to_string(user);
}

std::string UserAccount::GetHomeFolder()
{
    const char * home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    const passwd * entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

} // namespace zyn
