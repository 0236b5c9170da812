#pragma once

#include "engine/screens/ModalResult.h"

#include <string>
#include <vector>

namespace zyn {

// The buttons a message may offer; their values are the bits of MessageButtons' flags.
enum class e_MessageButton : unsigned {
    Ok = 1,
    Yes = 2,
    No = 4,
    Cancel = 8,
};

// "ok", "yes", "no" or "cancel" in any letter case, the whole text; button is left as it
// was when the text names none.
bool MessageButtonFromString(const std::string & name, e_MessageButton & button);
// Ok, yes and no give their answers; every other value gives cancel.
e_ModalResult MessageButtonToModalResult(e_MessageButton button);
// The buttons of the flags in the order of the framework setting "ButtonOrder", read once
// for the whole run; without it ok, yes, no, cancel.
std::vector<e_MessageButton> MessageButtons(unsigned flags);

} // namespace zyn
