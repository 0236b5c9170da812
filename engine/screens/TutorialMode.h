#pragma once

#include <string>
#include <vector>

namespace zyn {

class GameContext;
class TObject;

// During a tutorial step only the listed controls stay mouse-interactive. One per game
// context, off at start.
class TutorialMode {
public:
    explicit TutorialMode(GameContext & context) : m_Context(context) {}

    GameContext & GetContext() const { return m_Context; }

    // Switching off also forgets the list: the next step must name its controls again.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }

    void SetTutorialControls(const std::vector<std::string> & names) { m_Controls = names; }
    const std::vector<std::string> & GetTutorialControls() const { return m_Controls; }

    // Whether the object must ignore the mouse and touches now: never while off, while the
    // game prevents quitting, or for a panel; otherwise unless its name is listed exactly
    // (an empty list disables every control).
    bool IsDisabledByTutor(const TObject & object) const;

private:
    GameContext & m_Context;
    bool m_Enabled = false;
    std::vector<std::string> m_Controls;
};

} // namespace zyn
