#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Screen;
class ScreenTransition;

// Which of a screen's two transitions.
enum class e_Transition : int {
    Open = 0,
    Close = 1,
};

enum class e_TransitionEffect : int {
    Default = 0,
    None = 1,
    Custom = 2,
    FadeBlack = 3,
    FadeWhite = 4,
    Fade = 5,
    MoveLeft = 6,
    MoveRight = 7,
    MoveTop = 8,
    MoveBottom = 9,
};

// How a screen opens or closes: an effect and a duration, read from a description node
// ("Type", "Duration") or given in code. Any "Type" that is not a built-in effect names a
// factory of the custom transition registry, which may read further keys of the node.
class TransitionInfo {
public:
    TransitionInfo() = default;
    TransitionInfo(e_TransitionEffect effect, float duration) : m_Effect(effect), m_Duration(duration) {}
    // A custom effect of that name, even when the name is a built-in one.
    TransitionInfo(const std::string & name, float duration)
        : m_Effect(e_TransitionEffect::Custom), m_Name(name), m_Duration(duration)
    {
    }

    void Load(const SettingsNode & node);
    // The child "OpenTransition" or "CloseTransition", else "Transition"; without either the
    // info stays as it was.
    void Load(const SettingsNode & node, e_Transition which);

    static bool IsTransitionNode(const std::string & name);

    e_TransitionEffect GetEffect() const { return m_Effect; }
    const std::string & GetName() const { return m_Name; }
    float GetDuration() const { return m_Duration; }

    // Replaces what out held with a new transition of the effect for the screen; previous is
    // the transition that the new one follows in its sequence (may be null).
    void CreateTransition(Screen & screen, bool open, ScreenTransition * previous,
                          RefCounterPtr<ScreenTransition> & out) const;

private:
    static e_TransitionEffect StringToEffect(const std::string & name);
    void CreateCustomTransition(Screen & screen, bool open, ScreenTransition * previous,
                                RefCounterPtr<ScreenTransition> & out) const;

    e_TransitionEffect m_Effect = e_TransitionEffect::Default;
    std::string m_Name;
    float m_Duration = 0.0f;
    // Held for custom effects only, whose factories read their own keys.
    RefCounterPtr<const SettingsNode> m_pNode;
};

} // namespace zyn
