#pragma once

#include "engine/animation/TimelineAnimation.h"
#include "engine/resources/SettingsNode.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/ScreenTransitionImpl.h"
#include "engine/screens/TScreen.h"
#include "frontend/PopupElement.h"

#include <string>
#include <vector>

namespace zyn {
class ScreenAnimationExtraLoader;
}

namespace Brim {

class PopupElementsExtractor;

// Opens or closes a described popup by playing a named animation on its background and on
// each of its other parts: a part's own "OpenTransitionAnimation" or
// "CloseTransitionAnimation", else the name under "Background" or "Element" of the node's
// "InAnimations" or "OutAnimations". Closing restarts the popup's visible particle
// emitters. It is over when every animation is over and its timed part has ended.
class PopupTransition : public zyn::ScreenTransitionImpl, public zyn::ScreenEventSink {
public:
    PopupTransition(zyn::ScreenAnimationExtraLoader & catalogue, const zyn::SettingsNode & node, zyn::Screen & screen,
                    PopupElementsExtractor & extractor, bool open, float duration);
    ~PopupTransition() override;

    bool IsWaitForPreviousOver() const override { return false; }
    bool IsTransitionOver() const override;
    bool IsTransparent() const override { return true; }
    void CalcScene() override;

    const std::vector<zyn::RefCounterPtr<zyn::TimelineAnimation>> & GetAnimations() const { return m_Animations; }

private:
    void AddElementAnimation(zyn::ScreenAnimationExtraLoader & catalogue, const std::string & kind,
                             const PopupElement & element);

    zyn::ScreenRefCounterPtr<zyn::TScreen> m_pScreen;
    zyn::RefCounterPtr<zyn::SettingsNode> m_pAnimationNode;
    std::vector<zyn::RefCounterPtr<zyn::TimelineAnimation>> m_Animations;
};

} // namespace Brim
