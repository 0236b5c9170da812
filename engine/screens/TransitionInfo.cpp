/*
 * Turns a transition description into a screen transition object. Load reads the effect name and
 * duration from a node, or first picks the open- or close-specific child with a shared fallback.
 * StringToEffect maps the name through a fixed table. CreateTransition builds the matching
 * built-in transition, or asks the custom registry for one, and falls back to a plain
 * ScreenTransition. The node is kept only for custom effects, whose factories read it when the
 * transition is created.
 */
#include "engine/screens/TransitionInfo.h"

#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/ScreenTransitionColorFade.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/screens/ScreenTransitionMove.h"

#include <utility>

namespace zyn {
namespace {

// StringToEffect looks names up in this order, ignoring letter case; any name not listed is
// treated as a custom effect.
const std::pair<const char *, e_TransitionEffect> c_EffectNames[] = {
    {"None", e_TransitionEffect::None},
    {"", e_TransitionEffect::Default},
    {"FadeBlack", e_TransitionEffect::FadeBlack},
    {"FadeWhite", e_TransitionEffect::FadeWhite},
    {"Fade", e_TransitionEffect::Fade},
    {"MoveLeft", e_TransitionEffect::MoveLeft},
    {"MoveRight", e_TransitionEffect::MoveRight},
    {"MoveTop", e_TransitionEffect::MoveTop},
    {"MoveBottom", e_TransitionEffect::MoveBottom},
};

} // namespace

void TransitionInfo::Load(const SettingsNode & node)
{
    // Drops a node held from an earlier load, so that a built-in effect never keeps an old node
    // alive.
    m_pNode.Reset();
    m_Name = node.GetString("Type", std::string());
    m_Effect = StringToEffect(m_Name);
    // A missing Duration gives 0.
    m_Duration = node.GetFloat("Duration", 0.0f);
    if (m_Effect == e_TransitionEffect::Custom) {
        // Kept so that the factory can read further keys of this node later, in
        // CreateCustomTransition.
        m_pNode = &node;
    }
}

void TransitionInfo::Load(const SettingsNode & node, e_Transition which)
{
    RefCounterPtr<SettingsNode> child;
    const char * own = which == e_Transition::Close ? "CloseTransition" : "OpenTransition";
    // The kind-specific child wins. For example, with both "CloseTransition" and "Transition"
    // present, a close load reads "CloseTransition", and the short-circuit of || skips the second
    // lookup.
    if (node.GetChild(own, false, child) || node.GetChild("Transition", false, child)) {
        Load(*child);
    }
}

bool TransitionInfo::IsTransitionNode(const std::string & name)
{
    return name == "Transition" || name == "OpenTransition" || name == "CloseTransition";
}

e_TransitionEffect TransitionInfo::StringToEffect(const std::string & name)
{
    // Both sides are lowered, so "fadeblack" and "FADEBLACK" both give FadeBlack.
    const std::string lower = CharConv::ToLower(name);
    for (const auto & entry : c_EffectNames) {
        if (CharConv::ToLower(entry.first) == lower) {
            return entry.second;
        }
    }
    return e_TransitionEffect::Custom;
}

void TransitionInfo::CreateTransition(Screen & screen, bool open, ScreenTransition * previous,
                                      RefCounterPtr<ScreenTransition> & out) const
{
    // Default and None reach the default branch, a plain ScreenTransition with no effect.
    switch (m_Effect) {
    case e_TransitionEffect::Custom:
        CreateCustomTransition(screen, open, previous, out);
        return;
    case e_TransitionEffect::FadeBlack:
        out = new ScreenTransitionColorFade(screen, open, Color(0, 0, 0, 255), m_Duration);
        return;
    case e_TransitionEffect::FadeWhite:
        out = new ScreenTransitionColorFade(screen, open, Color(255, 255, 255, 255), m_Duration);
        return;
    case e_TransitionEffect::Fade:
        out = new ScreenTransitionFade(screen, open, m_Duration);
        return;
    case e_TransitionEffect::MoveLeft:
        // The move direction is a unit vector along one axis; MoveTop uses negative y and
        // MoveBottom positive y.
        out = new ScreenTransitionMove(screen, open, PointT<float>(-1.0f, 0.0f), m_Duration);
        return;
    case e_TransitionEffect::MoveRight:
        out = new ScreenTransitionMove(screen, open, PointT<float>(1.0f, 0.0f), m_Duration);
        return;
    case e_TransitionEffect::MoveTop:
        out = new ScreenTransitionMove(screen, open, PointT<float>(0.0f, -1.0f), m_Duration);
        return;
    case e_TransitionEffect::MoveBottom:
        out = new ScreenTransitionMove(screen, open, PointT<float>(0.0f, 1.0f), m_Duration);
        return;
    default:
        out = new ScreenTransition(screen, open);
        return;
    }
}

void TransitionInfo::CreateCustomTransition(Screen & screen, bool open, ScreenTransition * previous,
                                            RefCounterPtr<ScreenTransition> & out) const
{
    // Cleared first, so that a factory that returns without filling out still ends in the fallback
    // below.
    out.Reset();
    const RefCounterPtr<CustomTransitionFactory> factory = CustomTransitionRegistry::Instance().FindFactory(m_Name);
    if (factory) {
        try {
            // m_pNode is null when the info was built in code from a name rather than loaded from
            // a node.
            factory->CreateTransition(screen, open, previous, m_Duration, m_pNode.Get(), out);
        } catch (const Exception &) {
            // The exception wrote its log line when it was made; the transition is instant.
            out.Reset();
        }
    }
    // Reached when no factory is registered under the name, when the factory left out empty, or
    // when it threw; the screen then switches with no effect.
    if (!out) {
        out = new ScreenTransition(screen, open);
    }
}

} // namespace zyn
