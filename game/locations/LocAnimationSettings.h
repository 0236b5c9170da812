#pragma once

#include "game/locations/LocObjectSettings.h"
#include "game/locations/LocationEnums.h"

#include <string>

namespace TarnelCore {

// The settings of an animation object: when its cases start ("StartCondition" word and
// "StartConditionParam", the name of the object whose click or hover starts them) and
// whether a case may start again after it has played ("MultiStart").
class LocAnimationSettings : public LocObjectSettings {
public:
    // Animations are click sites unless their settings say otherwise.
    LocAnimationSettings(LocObject & owner, int layerType);

    // The start condition's word; "" and unknown words read as OnEnter.
    static int ParseStartCondition(const std::string & word);
    static std::string MakeStartConditionWord(int condition);

    // An animation answers the pointer through its cases, never as a click site.
    bool IsClickSite() const override { return false; }

    void SetStartCondition(int condition, const std::string & parameter, bool multiStart);
    // Any output may be null.
    void GetStartCondition(int * condition, std::string * parameter, bool * multiStart) const;

protected:
    // The keys after the common ones.
    void WriteStartCondition(zyn::XmlNode & node) const;
    void ReadStartCondition(const zyn::XmlNode & node);

private:
    int m_StartCondition = AnimationStartOnEnter;
    std::string m_Parameter;
    bool m_MultiStart = false;
};

} // namespace TarnelCore
