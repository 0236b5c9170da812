#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TScreenSettings.h"

#include <string>
#include <vector>

namespace zyn {

class GameContext;
class ScreenManager;

// The engine's built-in screens, by their row in the table of standard screens.
enum class e_StandardScreenType : int {
    Loading = 0,
    Language = 1,
    LanguagePopup = 2,
    Menu = 3,
    Message = 4,
    HighScores = 5,
    Settings = 6,
    NewPlayer = 7,
    SelectPlayer = 8,
    Credits = 9,
};

// The factory and cache of a screen manager's built-in screens. Each is described under
// the settings root ("framework" unless changed) in "Screens/NAME" or "Popups/NAME", built
// the first time it is asked for, and handed out again until the cache is cleared. A type
// without a description, or whose class the engine does not build, answers false.
class StandardScreens {
public:
    static constexpr int c_TypeCount = 10;

    // Screens already cached stay; new ones are looked up under the new root.
    void SetStandardScreensXml(const std::string & root) { m_Root = root; }

    // False, with out unchanged, for a type outside the table or without a description.
    bool GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<Screen> & out);
    // The same, true only when the screen is a T; a screen of another class stays cached.
    template <class T>
    bool GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<T> & out);

    // Builds and caches every described screen, each reporting into its tenth of progress.
    void PreloadScreens(ProgressInfo progress);
    // The same for the listed types, each reporting into its share in list order.
    void PreloadScreens(const e_StandardScreenType * types, int count, ProgressInfo progress);
    void ClearCachedScreens();

private:
    friend class ScreenManager;
    using Creator = bool (StandardScreens::*)(e_StandardScreenType, ProgressInfo, ScreenRefCounterPtr<Screen> &);
    struct Row {
        const char * name;
        e_TScreenType kind;
        Creator create;
    };
    static const Row c_Table[c_TypeCount];

    explicit StandardScreens(ScreenManager & manager);

    // Builds the settings path of the type; false, with a log line, when it has no node.
    bool IsScreenPresent(e_StandardScreenType type, std::string & path) const;
    // From the cache, else newly built; the cache is not changed.
    bool GetScreenImpl(e_StandardScreenType type, ProgressInfo progress, ScreenRefCounterPtr<Screen> & out);
    // Builds a T from the owner (the context or the manager), the progress and the path.
    // The language screen of the row's kind, on the manager's context.
    bool CreateLanguageScreen(e_StandardScreenType type, ProgressInfo progress, ScreenRefCounterPtr<Screen> & out);
    template <class T, class Owner>
    bool CreateScreen(e_StandardScreenType type, ProgressInfo progress, ScreenRefCounterPtr<Screen> & out);
    // The first argument of a screen class's constructor, chosen by its type: the manager's
    // context or the manager itself.
    GameContext & GetOwner(GameContext *) const;
    ScreenManager & GetOwner(ScreenManager *) const { return m_Manager; }

    std::string m_Root = "framework";
    ScreenManager & m_Manager;
    std::vector<ScreenRefCounterPtr<Screen>> m_Cache;
};

template <class T>
bool StandardScreens::GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<T> & out)
{
    ScreenRefCounterPtr<Screen> screen;
    if (!GetScreen(type, screen)) {
        return false;
    }
    T * typed = dynamic_cast<T *>(screen.Get());
    if (!typed) {
        return false;
    }
    out = typed;
    return true;
}

} // namespace zyn
