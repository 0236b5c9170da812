#pragma once

#include "support/StandardScreenData.h"

namespace zyn::test {

// Adds the text input popup to the standard screens' data: "project/Popups/TextInputPopup"
// with its caption, edit field and the buttons "OK" and "Cancel" (the message box's pictures
// and font), "project/Cheats/Enabled" false, and the caption text "Common/CheatInputCaption"
// "Cheat word".
void WriteTextInputPopup(const StandardScreenData & data);

} // namespace zyn::test
