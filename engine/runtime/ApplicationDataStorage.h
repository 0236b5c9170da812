#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"

#include <string>

namespace zyn {

class ApplicationDataStorage;

class ApplicationDataStorageEventSink {
public:
    virtual ~ApplicationDataStorageEventSink() = default;
    virtual void OnApplicationDataLocationChanged(ApplicationDataStorage & storage) = 0;
};

// The one folder under which the engine writes everything: logs, the crash guard, player
// data, the system data document and temporary files. It starts beside the program and is
// moved to the user's data folder once the game's settings are known.
class ApplicationDataStorage : public FrameworkSingleton {
public:
    static ApplicationDataStorage & Instance();

    const EventSourceT<ApplicationDataStorageEventSink> & Events() const { return m_Events; }

    std::string GetRootDirectory() const { return m_Location; }
    // The location + "/" + name; no folder is created.
    std::string GetDataDirectory(const std::string & name) const;
    // The engine's own folder of the location, "ProgramData", where it is a folder the game
    // may search and write in or not there yet; else a name beside what is kept in its place
    // ("ProgramData-2"), so that no entry there keeps the game from starting
    // (DataHomeFolder::ChooseName). What was in the way goes to note in words for the log (""
    // when nothing was).
    std::string GetProgramDataDirectory(std::string * note = nullptr) const;
    static constexpr const char * c_ProgramData = "ProgramData";

    // Moves the location (no folder is created): the listeners hear of it first, then the
    // record "Application data storage location changed: " is written at the new place.
    void SetCustomLocation(const std::string & path);
    void SetDefaultLocation();
    void SetSystemFriendlyLocation(const std::string & company, const std::string & name);
    // Makes the location's folder when it is missing and checks that files can be made in
    // it. Otherwise nothing the game keeps could be saved: throws an Exception for the player
    // that names the folder and the system's reason.
    void CreateLocation() const;
    // The player's message for a location that cannot be made, opened or written.
    [[noreturn]] static void ThrowUnusableLocation(const std::string & location, const std::string & reason);

    // The program's folder + "/" + the program's name + ".ApplicationData".
    static std::string CreateDefaultLocation();
    // The user's data folder + "/" + company + "/" + name (the program's name when name is
    // empty). Both names become folder names, so a name that could lead elsewhere (one
    // holding "/", "\", "..", ":" or a control character) is refused with an Exception.
    static std::string CreateSystemFriendlyLocation(const std::string & company, const std::string & name);

private:
    friend class zyn::FrameworkSingletonFactory;
    ApplicationDataStorage();

    EventSourceT<ApplicationDataStorageEventSink> m_Events;
    std::string m_Location;
};

} // namespace zyn
