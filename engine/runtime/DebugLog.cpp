#include "engine/runtime/DebugLog.h"

#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FlagGuard.h"
#include "engine/runtime/PlatformServices.h"
#include "engine/runtime/StreamError.h"
#include "engine/runtime/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <iostream>

namespace zyn {
namespace {

const char c_FrameworkStreamName[] = "zyn1-debug";

const char * LabelOf(e_LogRecord type)
{
    switch (type) {
    case e_LogRecord::Info:
        return "(Info)";
    case e_LogRecord::Exception:
        return "(Exception)";
    case e_LogRecord::Warning:
        return "(Warning)";
    case e_LogRecord::Error:
        return "(Error)";
    }
    return "";
}

std::string LocalTimeText()
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[50];
    const size_t size = strftime(text, sizeof(text), "%m/%d/%y %H:%M:%S", &local);
    return std::string(text, size);
}

// Ends the line before, then writes the header of a record. The label's blank is written
// even without a label.
void WriteHeader(DebugLogStream & stream, e_LogRecord type)
{
    stream << "\n" << LocalTimeText() << " " << std::fixed << std::setprecision(6)
           << SystemInfo::Instance().GetTime() << " " << LabelOf(type) << " ";
}

// Makes the services that the log uses until its end. Made before the log's own holder, they
// are destroyed after the log at process exit.
bool MakeLogServices()
{
    SystemInfo::Instance();
    FileSystem::Instance();
    ApplicationDataStorage::Instance();
    return true;
}

} // namespace

DebugLog & DebugLog::Instance()
{
    static const bool s_ServicesMade = MakeLogServices();
    static FrameworkSingletonFactory s_Factory;
    (void)s_ServicesMade;
    return s_Factory.Obtain<DebugLog>();
}

DebugLog::DebugLog()
{
    // Made first, these outlive the log, which uses them until its end.
    MakeLogServices();
    ApplicationDataStorage::Instance().Events().AddSink(*this);
    UpdateFaultTargets();
}

DebugLog::~DebugLog()
{
    GetStream(c_FrameworkStreamName, e_LogRecord::Info, false) << "DebugLog stopped.";
    CloseStreams();
    ApplicationDataStorage::Instance().Events().RemoveSink(*this);
    PlatformServices::Get().setCrashDumpFile(std::string());
}

// The flags, the folder move and the table of streams are shared by every thread that logs:
// all of them are read and changed under the log's lock, which CreateStream takes again.
DebugLogStream & DebugLog::GetStream(const std::string & name, e_LogRecord type, bool console)
{
    MutexLock lock(m_Mutex);
    if (!m_Enabled || m_Failed || m_Opening) {
        return m_NullStream;
    }
    if (!m_GenerationChanged) {
        ChangeGeneration();
    }
    auto found = m_Streams.find(name);
    DebugLogStream & stream = found != m_Streams.end() ? *found->second : CreateStream(name, console);
    if (name == c_FrameworkStreamName) {
        WriteEarlyRecords(stream);
        WriteNotes(stream);
    }
    WriteHeader(stream, type);
    return stream;
}

void DebugLog::Enable(bool enable)
{
    MutexLock lock(m_Mutex);
    m_Enabled = enable;
    m_Decided = true;
    if (!enable) {
        m_EarlyRecords.clear();
    }
}

bool DebugLog::KeepEarlyRecord(e_LogRecord type, const std::string & text)
{
    MutexLock lock(m_Mutex);
    if (m_Decided) {
        return false;
    }
    if (m_EarlyRecords.size() < c_EarlyRecordLimit) {
        m_EarlyRecords.emplace_back(type, text);
    }
    return true;
}

void DebugLog::WriteEarlyRecords(DebugLogStream & stream)
{
    std::vector<std::pair<e_LogRecord, std::string>> early;
    early.swap(m_EarlyRecords);
    for (const auto & [type, text] : early) {
        WriteHeader(stream, type);
        stream << text;
    }
}

std::string DebugLog::GetLogDirectory(e_LogGeneration generation) const
{
    return ChooseLogFolder(generation, nullptr);
}

std::string DebugLog::ChooseLogFolder(e_LogGeneration generation, std::vector<std::string> * notes) const
{
    const std::string location = ApplicationDataStorage::Instance().GetRootDirectory();
    const std::string logs = location + "/" + ChooseLogName(location, "ProgramLog", true, "The log", notes);
    const char * name = generation == e_LogGeneration::Current ? "Current" : "Previous";
    // The generations are moved, emptied and sent whole: a mount in the place of one is in the
    // way, and the logs go beside it.
    return logs + "/" + ChooseLogName(logs, name, true, "The log", notes, DataHomeFolder::NothingMounted(logs));
}

std::string DebugLog::ChooseLogName(const std::string & folder, const std::string & name, bool wantFolder,
    const std::string & user, std::vector<std::string> * notes, const DataHomeFolder::FileCheck & check)
{
    std::string note;
    const std::string chosen = DataHomeFolder::ChooseNameSaying(folder, name, wantFolder, user, note, check);
    if (notes && !note.empty() && std::find(notes->begin(), notes->end(), note) == notes->end()) {
        notes->push_back(note);
    }
    return chosen;
}

void DebugLog::OnApplicationDataLocationChanged(ApplicationDataStorage &)
{
    MutexLock lock(m_Mutex);
    CloseStreams();
    m_Failed = false;
    UpdateFaultTargets();
}

void DebugLog::ChangeGeneration()
{
    // Set first, so that records written while moving the folders do not move them again.
    m_GenerationChanged = true;
    // A record written meanwhile (a failure's own) would open the log in the folder being
    // moved: what goes wrong here is said in the notes instead.
    const FlagGuard rotating(m_Opening);
    FileSystem & fileSystem = FileSystem::Instance();
    try {
        // Both are folders or not there: an entry of another kind in their place is kept, and
        // the log goes beside it.
        const std::string current = ChooseLogFolder(e_LogGeneration::Current, &m_Notes);
        const std::string previous = ChooseLogFolder(e_LogGeneration::Previous, &m_Notes);
        try {
            fileSystem.RemoveFolder(previous);
        } catch (const Exception & failure) {
            // What cannot be removed (a folder where something is mounted, another user's
            // file) stays; the last run's logs still become the previous ones, in exchange.
            if (!fileSystem.IsExist(current) || !DataHomeFolder::Exchange(current, previous)) {
                throw;
            }
            m_Notes.push_back("\"" + previous + "\" cannot be emptied: " + failure.GetErrorMessage() +
                              " What is left in it goes to \"" + current + "\" in exchange for the last run's logs.");
            return;
        }
        if (fileSystem.IsExist(current)) {
            fileSystem.Move(current, previous);
        }
    } catch (const Exception & failure) {
        // The log goes on in whatever folders there are.
        m_Notes.push_back(failure.GetErrorMessage());
    }
}

DebugLogStream & DebugLog::CreateStream(const std::string & name, bool console)
{
    MutexLock lock(m_Mutex);
    // Moving the log folders may have failed to open a stream already.
    if (m_Failed) {
        return m_NullStream;
    }
    // A failure below builds an Exception, which writes a record, which would open the
    // stream again.
    const FlagGuard opening(m_Opening);
    const std::string folder = ChooseLogFolder(e_LogGeneration::Current, &m_Notes);
    std::string path = folder + "/" + name + ".log";
    try {
        FileSystem::Instance().CreateFolder(folder);
    } catch (const Exception & failure) {
        Fail(path, failure.GetErrorMessage());
        return m_NullStream;
    }
    // A file that this process wrote goes on where it ended: the start's move to the data
    // home opens again the log that a record written meanwhile (the sweep's, with the
    // rotation's notes) opened there first, and made anew it would lose them. One that it
    // cannot write on at its end any more is kept, and the log goes beside it.
    const auto appendable = [this, &folder](const std::string & file) {
        const std::string at = folder + "/" + file;
        return m_Written.count(at) != 0 ? DebugLogStream::WhyCannotAppendTo(at) : std::string();
    };
    path = folder + "/" + ChooseLogName(folder, name + ".log", false, "The log", &m_Notes, appendable);
    const bool again = m_Written.count(path) != 0;
    auto stream = std::make_unique<DebugLogStream>(path, console, DebugLogStream::c_FreeSpaceFloor,
        again ? DebugLogStream::e_Opening::Appending : DebugLogStream::e_Opening::Anew);
    if (!stream->HasFile()) {
        Fail(path, stream->GetFailure());
        return m_NullStream;
    }
    m_Written.insert(path);
    DebugLogStream & result = *stream;
    m_Streams[name] = std::move(stream);
    if (name == c_FrameworkStreamName) {
        PlatformServices::Get().setFaultLogFile(path);
        UpdateFaultTargets();
    }
    return result;
}

void DebugLog::Fail(const std::string & path, const std::string & reason)
{
    m_Failed = true;
    for (const std::string & note : m_Notes) {
        if (TakeUnsaid(note)) {
            std::cerr << note << std::endl;
        }
    }
    m_Notes.clear();
    std::cerr << "The debug log is off: \"" << path << "\" cannot be written: " << reason << std::endl;
}

void DebugLog::WriteNotes(DebugLogStream & stream)
{
    for (const std::string & note : m_Notes) {
        if (TakeUnsaid(note)) {
            WriteHeader(stream, e_LogRecord::Warning);
            stream << note;
        }
    }
    m_Notes.clear();
}

bool DebugLog::TakeUnsaid(const std::string & note)
{
    return m_Said.insert(note).second;
}

void DebugLog::CloseStreams()
{
    PlatformServices::Get().setFaultLogFile(std::string());
    for (auto & entry : m_Streams) {
        WriteHeader(*entry.second, e_LogRecord::Info);
        *entry.second << "Log file closed.";
    }
    m_Streams.clear();
}

void DebugLog::UpdateFaultTargets()
{
    const std::string folder = GetLogDirectory(e_LogGeneration::Current);
    // Until the log folders are moved, what is in the report's place goes with the last
    // run's logs: only once they were is it kept in the way, and said.
    std::vector<std::string> * notes = m_GenerationChanged ? &m_Notes : nullptr;
    PlatformServices::Get().setCrashDumpFile(
        folder + "/" + ChooseLogName(folder, "crash.dmp", false, "The crash report", notes));
}

DebugLogStream & GetFrameworkLogStream(e_LogRecord type)
{
    return DebugLog::Instance().GetStream(c_FrameworkStreamName, type, false);
}

} // namespace zyn
