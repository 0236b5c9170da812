#pragma once

#include <string>

namespace zyn {

// The user account the game runs as, for words to the player about who owns a file and for
// keeping the user's own files safe.
class UserAccount {
public:
    UserAccount() = delete;

    // The name of the user the game acts as.
    static std::string GetName();
    // The name of the user with that number, or the number in digits when it has none.
    static std::string GetNameOf(unsigned user);
    // The user's home folder: $HOME, else the account's own; "" when there is none.
    static std::string GetHomeFolder();
};

} // namespace zyn
