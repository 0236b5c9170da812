/*
 * Holds an animation's start condition and writes or reads it as XML keys. The word table is
 * indexed by the condition value, so ParseStartCondition and MakeStartConditionWord both convert
 * through it. WriteStartCondition leaves out each value that equals its default, and
 * ReadStartCondition takes the same defaults back, so a node that was written reads back as the
 * same settings.
 */
#include "game/locations/LocAnimationSettings.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

namespace TarnelCore {
namespace {

const char * const c_StartConditionWords[] = {"OnEnter", "OnClick", "OnMouseover", "ByScript"};

} // namespace

LocAnimationSettings::LocAnimationSettings(LocObject & owner, int layerType) : LocObjectSettings(owner, layerType)
{
    SetClickSite(true);
}

int LocAnimationSettings::ParseStartCondition(const std::string & word)
{
    // The scan starts after OnEnter because any word left unmatched, "OnEnter" included, already
    // falls back to OnEnter.
    for (int condition = AnimationStartOnClick; condition <= AnimationStartByScript; ++condition) {
        if (word == c_StartConditionWords[condition]) {
            return condition;
        }
    }
    return AnimationStartOnEnter;
}

std::string LocAnimationSettings::MakeStartConditionWord(int condition)
{
    // An out-of-range value gives "" instead of indexing past the table; a write would then store
    // an empty word, which reads back as OnEnter.
    const bool known = condition >= AnimationStartOnEnter && condition <= AnimationStartByScript;
    return known ? c_StartConditionWords[condition] : std::string();
}

void LocAnimationSettings::SetStartCondition(int condition, const std::string & parameter, bool multiStart)
{
    m_StartCondition = condition;
    m_Parameter = parameter;
    m_MultiStart = multiStart;
}

void LocAnimationSettings::GetStartCondition(int * condition, std::string * parameter, bool * multiStart) const
{
    if (condition) {
        *condition = m_StartCondition;
    }
    if (parameter) {
        *parameter = m_Parameter;
    }
    if (multiStart) {
        *multiStart = m_MultiStart;
    }
}

void LocAnimationSettings::WriteStartCondition(zyn::XmlNode & node) const
{
    if (m_StartCondition != AnimationStartOnEnter) {
        node.SetString("StartCondition", MakeStartConditionWord(m_StartCondition));
    }
    if (!m_Parameter.empty()) {
        node.SetString("StartConditionParam", m_Parameter);
    }
    if (m_MultiStart) {
        node.SetValue("MultiStart", true);
    }
}

void LocAnimationSettings::ReadStartCondition(const zyn::XmlNode & node)
{
    // Missing keys reset the fields to their defaults rather than keeping their old values.
    m_StartCondition = ParseStartCondition(node.GetString("StartCondition", std::string()));
    m_Parameter = node.GetString("StartConditionParam", std::string());
    m_MultiStart = node.GetValue("MultiStart", false);
}

} // namespace TarnelCore
