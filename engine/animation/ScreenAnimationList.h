#pragma once

#include "engine/animation/ScreenAnimation.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class TScreen;
class XmlNode;

// The animations of one described screen, in play and save order, read from its section of
// "xml/animations.xml" (the element whose "ScreenName" is the path of the screen's
// description) and written back there.
class ScreenAnimationList : public RefCounter {
public:
    using Animations = std::vector<RefCounterPtr<ScreenAnimation>>;

    // The resource of the animations file.
    static const char * const c_Resource;

    // Reads the screen's section; an animation the file describes badly is logged and left out.
    explicit ScreenAnimationList(TScreen & screen);
    ~ScreenAnimationList() override;
    ScreenAnimationList(const ScreenAnimationList &) = delete;
    ScreenAnimationList & operator=(const ScreenAnimationList &) = delete;

    // Throws for an empty name or object name and for a name the list has. An object name
    // the screen lacks gets an invisible stand-in object.
    void Add(const std::string & name, const std::string & objectName, RefCounterPtr<ScreenAnimation> & out);
    void Delete(const std::string & name);
    ScreenAnimation & Rename(const std::string & oldName, const std::string & newName);
    ScreenAnimation * Get(const std::string & name) const;
    const Animations & GetVector() const { return m_Animations; }
    void Enum(std::vector<std::string> & names) const;
    // Moves the animation by delta places, kept between the first and the last place.
    void ChangeOrder(const std::string & name, int delta);

    TScreen & GetScreen() const { return m_Screen; }
    void SetSpeedMultiplier(float multiplier) { m_SpeedMultiplier = multiplier; }
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }

    // Writes the screen's section into the file of the loose data folder, safely; the other
    // sections stay as they are. An empty list removes the section.
    void Save() const;

    // The child of root whose "ScreenName" is name.
    static bool FindSection(const XmlNode & root, const std::string & name, RefCounterPtr<XmlNode> & out);
    // The error of an animation element of the screen's section that is not taken, for why.
    static std::string LeftOut(const XmlNode & element, const std::string & screenName, const std::string & why);
    // Why the second animation of a name is not taken.
    static std::string NameTaken(const std::string & name);

private:
    void Load();
    void LoadAnimation(const XmlNode & element);
    std::string GetScreenName() const;
    Animations::const_iterator Find(const std::string & name) const;
    [[noreturn]] static void ThrowNameTaken(const std::string & name);

    TScreen & m_Screen;
    Animations m_Animations;
    float m_SpeedMultiplier = 1.0f;
};

} // namespace zyn
