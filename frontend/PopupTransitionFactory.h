#pragma once

#include "engine/animation/ScreenAnimationExtraLoader.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "frontend/PopupElementsExtractor.h"

#include <string>
#include <vector>

namespace Brim {

// The transition effect "popupfx": popups open and close by animating their parts with the
// animations of the catalogue "development/Screens/PopupTransition". Without a description
// node the effect is a plain fade.
class PopupTransitionFactory : public zyn::CustomTransitionFactory {
public:
    // Throws when the catalogue is missing.
    PopupTransitionFactory();
    ~PopupTransitionFactory() override;

    static constexpr const char * c_Name = "popupfx";
    static constexpr const char * c_Catalogue = "development/Screens/PopupTransition";

    std::string GetName() const override { return c_Name; }
    void CreateTransition(zyn::Screen & screen, bool open, zyn::ScreenTransition * previous, float duration,
                          const zyn::SettingsNode * node, zyn::RefCounterPtr<zyn::ScreenTransition> & out) override;

private:
    zyn::RefCounterPtr<PopupElementsExtractor> m_pDefault;
    std::vector<zyn::RefCounterPtr<PopupElementsExtractor>> m_Kinds;
    zyn::ScreenAnimationExtraLoader m_Catalogue;
};

} // namespace Brim
