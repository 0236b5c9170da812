/*
 * Builds and caches the engine's built-in screens. A type's number is its row in c_Table, which
 * gives the settings name, whether the screen lives under Popups or Screens, and the member
 * function that builds it. GetScreenImpl returns the cached screen or calls that builder; the
 * builder checks for a settings node through IsScreenPresent before constructing the screen.
 * GetScreen and PreloadScreens write the result into m_Cache, which has one slot per row, while
 * GetScreenImpl itself never writes it.
 */
#include "engine/standard_screens/StandardScreens.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/CreditsScreen.h"
#include "engine/standard_screens/HighScoresScreen.h"
#include "engine/standard_screens/LanguageScreen.h"
#include "engine/standard_screens/LoadingScreen.h"
#include "engine/standard_screens/MenuScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/NewPlayerScreen.h"
#include "engine/standard_screens/SelectPlayerScreen.h"
#include "engine/standard_screens/SettingsScreen.h"

namespace zyn {

// Rows without a creator belong to screen classes that this engine does not build; their
// types answer false, as if they had no description.
const StandardScreens::Row StandardScreens::c_Table[c_TypeCount] = {
    {"Loading", e_TScreenType::Screen, &StandardScreens::CreateScreen<LoadingScreen, GameContext>},
    {"Language", e_TScreenType::Screen, &StandardScreens::CreateLanguageScreen},
    {"Language", e_TScreenType::Popup, &StandardScreens::CreateLanguageScreen},
    {"Menu", e_TScreenType::Screen, &StandardScreens::CreateScreen<MenuScreen, ScreenManager>},
    {"Message", e_TScreenType::Popup, &StandardScreens::CreateScreen<MessageScreen, GameContext>},
    {"HighScores", e_TScreenType::Screen, &StandardScreens::CreateScreen<HighScoresScreen, GameContext>},
    {"Settings", e_TScreenType::Popup, &StandardScreens::CreateScreen<SettingsScreen, ScreenManager>},
    {"NewPlayer", e_TScreenType::Popup, &StandardScreens::CreateScreen<NewPlayerScreen, ScreenManager>},
    {"SelectPlayer", e_TScreenType::Popup, &StandardScreens::CreateScreen<SelectPlayerScreen, ScreenManager>},
    {"Credits", e_TScreenType::Screen, &StandardScreens::CreateScreen<CreditsScreen, GameContext>},
};

namespace {

// The value is read as a signed int, so a negative type fails the lower bound instead of wrapping
// to a huge unsigned index.
bool IsInTable(e_StandardScreenType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < StandardScreens::c_TypeCount;
}

std::size_t IndexOf(e_StandardScreenType type)
{
    return static_cast<std::size_t>(type);
}

} // namespace

// One empty slot per table row, so IndexOf can index the cache directly for any type in range.
StandardScreens::StandardScreens(ScreenManager & manager) : m_Manager(manager), m_Cache(c_TypeCount)
{
}

// The overload is picked by the type of a null pointer, so CreateScreen<T, GameContext> gets the
// manager's context.
GameContext & StandardScreens::GetOwner(GameContext *) const
{
    return m_Manager.GetContext();
}

// GetScreenImpl has already range-checked the type, so indexing the cache here is in bounds;
// storing a screen that was already cached leaves the slot unchanged.
bool StandardScreens::GetScreen(e_StandardScreenType type, ScreenRefCounterPtr<Screen> & out)
{
    if (!GetScreenImpl(type, ProgressInfo::NoProgress(), out)) {
        return false;
    }
    m_Cache[IndexOf(type)] = out;
    return true;
}

// Every type in table order, so each gets a tenth of progress: Menu (3) reports into 0.3 to 0.4.
void StandardScreens::PreloadScreens(ProgressInfo progress)
{
    e_StandardScreenType types[c_TypeCount];
    for (int index = 0; index < c_TypeCount; ++index) {
        types[index] = static_cast<e_StandardScreenType>(index);
    }
    PreloadScreens(types, c_TypeCount, progress);
}

// Type k of count reports into k/count to (k+1)/count; with 4 types, the third gets 0.5 to 0.75. A
// type that fails keeps its slot. The final SetProgress fills the bar even when the last type
// failed or count is 0.
void StandardScreens::PreloadScreens(const e_StandardScreenType * types, int count, ProgressInfo progress)
{
    for (int k = 0; k < count; ++k) {
        const float share = 1.0f / static_cast<float>(count);
        const ProgressInfo sub = progress.GetSubProgress(share * static_cast<float>(k),
                                                         share * static_cast<float>(k + 1), std::string());
        ScreenRefCounterPtr<Screen> screen;
        if (GetScreenImpl(types[k], sub, screen)) {
            m_Cache[IndexOf(types[k])] = screen;
        }
    }
    progress.SetProgress(1.0f);
}

void StandardScreens::ClearCachedScreens()
{
    // The cache is empty before the old screens go, so that their destruction finds none.
    std::vector<ScreenRefCounterPtr<Screen>> old(c_TypeCount);
    old.swap(m_Cache);
}

bool StandardScreens::IsScreenPresent(e_StandardScreenType type, std::string & path) const
{
    const Row & row = c_Table[IndexOf(type)];
    // With the default root, the Settings row (a Popup) gives "framework/Popups/Settings". The
    // path is written out even when the node is missing.
    path = m_Root + (row.kind == e_TScreenType::Popup ? "/Popups/" : "/Screens/") + row.name;
    RefCounterPtr<SettingsNode> node;
    if (ResourceLoader::Instance().Settings().GetSettingsNodeEx(XmlPath(path), node)) {
        return true;
    }
    WriteFrameworkRecord(e_LogRecord::Info, "Standard screen is not found: " + path + ".");
    return false;
}

bool StandardScreens::GetScreenImpl(e_StandardScreenType type, ProgressInfo progress,
                                    ScreenRefCounterPtr<Screen> & out)
{
    // Checked before any indexing: negative values are outside the table too.
    if (!IsInTable(type)) {
        return false;
    }
    if (const ScreenRefCounterPtr<Screen> & cached = m_Cache[IndexOf(type)]) {
        out = cached;
        return true;
    }
    const Creator create = c_Table[IndexOf(type)].create;
    return create && (this->*create)(type, progress, out);
}

// Owner selects the GetOwner overload, so T's first constructor argument is either the context or
// the manager.
template <class T, class Owner>
bool StandardScreens::CreateScreen(e_StandardScreenType type, ProgressInfo progress, ScreenRefCounterPtr<Screen> & out)
{
    std::string path;
    if (!IsScreenPresent(type, path)) {
        return false;
    }
    out = new T(GetOwner(static_cast<Owner *>(nullptr)), progress, XmlPath(path));
    return true;
}

// Both Language rows use this builder; the row's kind tells the screen whether it is a full screen
// or a popup, matching the folder IsScreenPresent picked.
bool StandardScreens::CreateLanguageScreen(e_StandardScreenType type, ProgressInfo progress,
                                           ScreenRefCounterPtr<Screen> & out)
{
    std::string path;
    if (!IsScreenPresent(type, path)) {
        return false;
    }
    out = new LanguageScreen(m_Manager.GetContext(), progress, XmlPath(path), c_Table[IndexOf(type)].kind);
    return true;
}

} // namespace zyn
