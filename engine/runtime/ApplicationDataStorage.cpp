/*
 * Keeps the application-data location as one string and moves it only through SetCustomLocation,
 * which the default and user-folder setters both call. The location starts as the program's folder
 * plus ".ApplicationData". The first construction and each move sweep the new place for stale
 * SafeFileSaver temporaries. A move then signals listeners and writes a record. No folder exists
 * until CreateLocation is called, which folds every failure, thrown or checked, into one exception
 * for the player. Names for the user-folder location are screened first, so each stays a single
 * folder level.
 */
#include "engine/runtime/ApplicationDataStorage.h"

#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/StreamError.h"

#include <cerrno>

namespace zyn {
namespace {

// Refuses both path separators, drive colons, any ".." (even inside a longer name such as "a..b")
// and control bytes below 0x20 or 0x7F. Bytes from 0x80 up pass, so UTF-8 names are kept, and an
// empty name passes too.
bool IsSafeFolderName(const std::string & name)
{
    if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        // The cast keeps bytes of 0x80 and above from turning negative under a signed char, where
        // they would fall below 0x20 and be refused.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            return false;
        }
    }
    return true;
}

void CheckFolderName(const std::string & name)
{
    if (!IsSafeFolderName(name)) {
        // The name is quoted so that an empty name or one with spaces is still visible in the
        // message; ExceptionStreamEnd throws.
        ExceptionStream() << "Invalid folder name \"" << name << "\" for the application data location."
                          << ExceptionStreamEnd;
    }
}

// Saves that the end of a process cut short leave their temporary files behind; the engine's
// own files all lie below this location, and nothing else there is named like them.
void RemoveStaleTemporaries(const std::string & location)
{
    const unsigned removed = SafeFileSaver::RemoveStaleTemporaries(location);
    // A record is written only when at least one temporary was removed.
    if (removed != 0) {
        WriteFrameworkRecord(e_LogRecord::Info, "Stale temporary files removed from \"" + location +
                                                    "\": " + std::to_string(removed));
    }
}

} // namespace

ApplicationDataStorage & ApplicationDataStorage::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ApplicationDataStorage>();
}

// The location is set in the initialiser, so the sweep below already runs on the default folder.
ApplicationDataStorage::ApplicationDataStorage() : m_Location(CreateDefaultLocation())
{
    RemoveStaleTemporaries(m_Location);
}

std::string ApplicationDataStorage::GetDataDirectory(const std::string & name) const
{
    return m_Location + "/" + name;
}

std::string ApplicationDataStorage::GetProgramDataDirectory(std::string * note) const
{
    std::string said;
    const std::string chosen = DataHomeFolder::ChooseNameSaying(m_Location, c_ProgramData, true, "The game", said);
    // note is filled only when the caller passes one.
    if (note) {
        *note = said;
    }
    return m_Location + "/" + chosen;
}

void ApplicationDataStorage::SetCustomLocation(const std::string & path)
{
    // An unchanged path returns at once, with no sweep, no signal and no record.
    if (path == m_Location) {
        return;
    }
    m_Location = path;
    RemoveStaleTemporaries(m_Location);
    // m_Location is already changed here, so a listener calling GetRootDirectory gets the new
    // path.
    m_Events.Signal(&ApplicationDataStorageEventSink::OnApplicationDataLocationChanged, *this);
    WriteFrameworkRecord(e_LogRecord::Info, "Application data storage location changed: " + path);
}

void ApplicationDataStorage::SetDefaultLocation()
{
    SetCustomLocation(CreateDefaultLocation());
}

void ApplicationDataStorage::SetSystemFriendlyLocation(const std::string & company, const std::string & name)
{
    SetCustomLocation(CreateSystemFriendlyLocation(company, name));
}

void ApplicationDataStorage::CreateLocation() const
{
    // Each failing branch fills reason instead of throwing, so the one throw below sits outside
    // the try and cannot be caught and rewritten by the catch.
    std::string reason;
    try {
        FileSystem & fileSystem = FileSystem::Instance();
        fileSystem.CreateFolder(m_Location);
        // An entry at the path that is not a folder is reported with the text for ENOTDIR.
        if (!fileSystem.IsDirectory(m_Location)) {
            reason = DataHomeFolder::Explain(m_Location, ENOTDIR);
        } else if (!DataHomeFolder::MaySearchAndWrite(m_Location)) {
            // errno is read right after the failed check, before another call can change it.
            reason = impl::SystemErrorText(errno);
        }
    } catch (const Exception & failure) {
        reason = failure.GetReasonOrMessage();
    }
    if (!reason.empty()) {
        ThrowUnusableLocation(m_Location, reason);
    }
}

void ApplicationDataStorage::ThrowUnusableLocation(const std::string & location, const std::string & reason)
{
    ExceptionStream() << "The game cannot save anything: the folder \"" << location << "\" cannot be made or written. "
                      << reason << ExceptionStreamEnd;
}

std::string ApplicationDataStorage::CreateDefaultLocation()
{
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    // For a program named Game in /opt/game this gives /opt/game/Game.ApplicationData.
    return finder.GetApplicationDirectory() + "/" + finder.GetApplicationName() + ".ApplicationData";
}

std::string ApplicationDataStorage::CreateSystemFriendlyLocation(const std::string & company, const std::string & name)
{
    // Both names are checked before the directory finder is asked for anything.
    CheckFolderName(company);
    CheckFolderName(name);
    DirectoryFinder & finder = FileSystem::Instance().GetDirectoryFinder();
    std::string base = finder.GetUserSavedGamesDirectory();
    // Without a user folder the location would start at the file-system root.
    if (base.empty()) {
        base = finder.GetApplicationDirectory();
    }
    // With company "Studio" and an empty name this gives base/Studio/ followed by the program's
    // name.
    return base + "/" + company + "/" + (name.empty() ? finder.GetApplicationName() : name);
}

} // namespace zyn
