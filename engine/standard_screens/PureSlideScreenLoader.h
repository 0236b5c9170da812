#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/standard_screens/SlideScreenLoader.h"

#include <string>
#include <vector>

namespace zyn::impl {

// The picture slides of a slide node with a "SlideSource": the source's own variant, then
// its numbered ones from 0 on, each resolved for the language and platform. The numbers
// after 0 stop at the first that does not exist.
class PureSlideScreenLoader : public SlideScreenLoader {
public:
    // Throws when "SlideSource" is empty.
    explicit PureSlideScreenLoader(SettingsNode & node);

    unsigned GetSlideCount() const override { return static_cast<unsigned>(m_Pictures.size()); }
    bool LoadSlide(GameContext & context, unsigned index, ScreenRefCounterPtr<Screen> & out) override;
    bool IsSlideFinished(Screen &) const override { return true; }

    const std::vector<std::string> & GetPictures() const { return m_Pictures; }

private:
    RefCounterPtr<SettingsNode> m_pNode;
    std::vector<std::string> m_Pictures;
};

} // namespace zyn::impl
