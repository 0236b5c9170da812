#pragma once

#include "engine/standard_screens/SlideShowScreen.h"

namespace zyn {

// The standard credits screen: a slide show of the credit pages that moves neither by
// itself nor on clicks or keys until told otherwise; any button ends it with the button's
// name.
class CreditsScreen : public SlideShowScreen {
public:
    CreditsScreen(GameContext & context, ProgressInfo progress, const XmlPath & settingsPath);

    // The replacement keeps the speed, the style and the page shown.
    void Recreate(ProgressInfo progress) override;
    void OnButtonClick(TButton & button) override;
};

} // namespace zyn
