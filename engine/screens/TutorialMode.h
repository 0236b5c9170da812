#pragma once

#include <string>
#include <vector>

namespace zyn {

class GameContext;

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

private:
    GameContext & m_Context;
    bool m_Enabled = false;
    std::vector<std::string> m_Controls;
};

} // namespace zyn
