#pragma once

#include <string>

namespace TarnelCore {

// How scripts, tasks and search pools name a layer or an object: by its name, or by its
// ExtractId written "~17".
struct LocLayerId {
    enum e_Kind : int {
        ByName = 0,
        ByNumber = 1,
    };

    int kind = ByName;
    std::string name;
    int number = 0;
};

// "~" followed by the number.
std::string MakeLocLayerId(int number);
// "" is number 0; "~" and a number is that number (0 when the rest is not one); any other
// text is a name.
LocLayerId ParseLocLayerId(const std::string & text);
// The text form; "" for an unknown kind.
std::string FormatLocLayerId(const LocLayerId & id);

} // namespace TarnelCore
