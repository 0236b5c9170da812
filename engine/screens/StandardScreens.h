#pragma once

#include "engine/screens/ScreenRefCounterPtr.h"

#include <array>

namespace zyn {

class ScreenManager;

// The built-in screens, by their place in the engine's table.
enum class e_StandardScreenType : int {
    Loading = 0,
    Message = 4,
};
constexpr int c_StandardScreenTypeCount = 10;

// The cache of the built-in screens of a screen manager, each built on first use from its
// description. Of the table, the message popup ("framework/Popups/Message") is built here.
class StandardScreens {
public:
    explicit StandardScreens(ScreenManager & manager) : m_Manager(manager) {}

    // False, with out unchanged, when the type has no description (a log line tells) or none
    // is built here.
    bool GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<Screen> & out);
    void ClearCachedScreens();

private:
    ScreenManager & m_Manager;
    std::array<ScreenRefCounterPtr<Screen>, c_StandardScreenTypeCount> m_Cache;
};

} // namespace zyn
