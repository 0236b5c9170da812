#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/standard_screens/SlideScreenLoader.h"

namespace zyn::impl {

// One slide that is a whole described screen: the slide node itself, with its objects,
// animations and videos. The timer waits while one of its videos plays.
class StandardSlideScreenLoader : public SlideScreenLoader {
public:
    explicit StandardSlideScreenLoader(SettingsNode & node) : m_pNode(&node) {}

    unsigned GetSlideCount() const override { return 1; }
    bool LoadSlide(GameContext & context, unsigned index, ScreenRefCounterPtr<Screen> & out) override;
    bool IsSlideFinished(Screen & slide) const override;

private:
    RefCounterPtr<SettingsNode> m_pNode;
};

} // namespace zyn::impl
