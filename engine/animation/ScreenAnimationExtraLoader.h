#pragma once

#include "engine/animation/KeyFrame.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"

#include <map>
#include <string>

namespace zyn {

class TimelineAnimation;
class TimelineEffect;
class TimelineSprite;

// Reads timelines from a named section of "xml/animations.xml" for code that animates its
// own objects outside any described screen.
class ScreenAnimationExtraLoader {
public:
    // Throws when the file or the section (by its "ScreenName") is missing.
    explicit ScreenAnimationExtraLoader(const std::string & sectionName);

    // The timeline of the section's animation of that name on the objects; false, with out
    // null, when the section has no such animation. A broken timeline throws.
    bool CreateAnimation(const std::string & name, TimelineSprite & sprite, TimelineEffect * effect,
                         RefCounterPtr<TimelineAnimation> & out, e_ValueTerm term) const;
    // The same through a template timeline read once per name; sprites with several frames
    // are read afresh every time.
    bool CreateCacheAnimation(const std::string & name, TimelineSprite & sprite, TimelineEffect * effect,
                              RefCounterPtr<TimelineAnimation> & out, e_ValueTerm term);

private:
    RefCounterPtr<XmlNode> m_pSection;
    std::map<std::string, RefCounterPtr<TimelineAnimation>> m_Cache;
};

} // namespace zyn
