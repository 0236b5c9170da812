/*
 * Checks in order whether cheats may be entered, asks for a word in a modal popup, and returns it
 * lower-cased so callers compare only against lower-case cheat words.
 */
#include "engine/standard_screens/EnterCheat.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/TextInputPopup.h"

namespace zyn {
namespace {

bool AreCheatsAllowed()
{
    // The checks stop at the first true one, so the setting and the active player are looked at
    // only outside debug mode.
    return RuntimeEnvironment::IsDebugMode() || EasySettings("project/Cheats")->GetValue("Enabled", false) ||
           CharConv::ToLower(PlayerManager::Instance().GetActivePlayer().GetName()) == "vexplumbdrag";
}

} // namespace

std::string EnterCheat(ScreenManager & manager)
{
    if (!AreCheatsAllowed()) {
        return std::string();
    }
    const RefCounterPtr<TextInputPopup> popup(new TextInputPopup(manager.GetContext(), ProgressInfo::NoProgress()));
    popup->SetCaption(GetFrameworkText("Common/CheatInputCaption"));
    manager.ShowPopupModal(*popup, false, 0.0);
    // Any result other than Ok gives the same empty string as disallowed cheats, so a caller
    // cannot tell the two apart.
    if (popup->GetModalResult() != e_ModalResult::Ok) {
        return std::string();
    }
    return CharConv::ToLower(popup->GetInput());
}

} // namespace zyn
