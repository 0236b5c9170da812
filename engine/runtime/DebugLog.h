#pragma once

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DataHomeFolder.h"
#include "engine/runtime/DebugLogStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Mutex.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zyn {

enum class e_LogGeneration : int {
    Current = 0,
    Previous = 1,
};

// The engine's text log: named streams, each the file ProgramLog/Current/NAME.log in the
// application-data location. The first record of a process moves the previous run's logs to
// ProgramLog/Previous. Whatever is in the place of one of these and is not of its kind (a
// FIFO, a socket, a device, a link of any kind) is kept and said in the log, and the log goes
// beside it ("Current-2", "NAME-2.log"), so that no entry keeps the game from logging; so
// does the crash report ("crash-2.dmp"). A folder where something is mounted in the place of
// "Current" or "Previous", which are moved, emptied and sent whole, is in the way too. What
// was in the way is said once in the run.
// Off until enabled; while off every record goes nowhere. A log whose folder or file cannot
// be made says so once on standard error and stays off until the location changes; records
// written while a stream opens (the failure's own) go nowhere. A file that this process wrote
// and opens again after a move of the location goes on at its end, so that nothing said
// before the move is lost; one that it can no longer write to there (put in its place
// meanwhile) is in the way like a FIFO.
// The engine's own records written before the log is first enabled or disabled (while the
// settings that decide it are read) are kept, up to a limit, and written first once it is
// enabled, so that what reading those settings found is in the log.
class DebugLog : public FrameworkSingleton, public ApplicationDataStorageEventSink {
public:
    static DebugLog & Instance();

    // Enabling touches no folder or file.
    void Enable(bool enable);
    bool IsEnabled() const { return m_Enabled; }
    // True once this process has moved the log folders.
    bool IsGenerationChanged() const { return m_GenerationChanged; }

    // Starts a record: "MM/DD/YY HH:MM:SS seconds (Label) " on a new line; the caller
    // writes the record's text into the returned stream.
    DebugLogStream & GetStream(const std::string & name, e_LogRecord type, bool console = false);
    std::string GetLogDirectory(e_LogGeneration generation) const;

    // Keeps a record of the engine's stream while the log is not yet enabled or disabled;
    // false, keeping nothing, once it is.
    bool KeepEarlyRecord(e_LogRecord type, const std::string & text);

    void OnApplicationDataLocationChanged(ApplicationDataStorage & storage) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    DebugLog();
    ~DebugLog() override;

    void ChangeGeneration();
    // The log folder of the generation: "ProgramLog" and "Current" or "Previous" where they
    // are folders or not there yet, else names beside what is kept in their place
    // (DataHomeFolder::ChooseName), which notes gets in words for the log.
    std::string ChooseLogFolder(e_LogGeneration generation, std::vector<std::string> * notes) const;
    // The name that user ("The log", "The crash report") takes in the folder; check as
    // DataHomeFolder::ChooseName's.
    static std::string ChooseLogName(const std::string & folder, const std::string & name, bool wantFolder,
        const std::string & user, std::vector<std::string> * notes,
        const DataHomeFolder::FileCheck & check = DataHomeFolder::FileCheck());
    // Writes what the log found in its way and has not said yet, ahead of the engine stream's
    // next record.
    void WriteNotes(DebugLogStream & stream);
    // Whether the note is to be said: false once it was (in the log or on standard error),
    // for every later choice finds the same entry in the same place again.
    bool TakeUnsaid(const std::string & note);
    // Writes the records kept before the log was enabled, ahead of the stream's next record.
    void WriteEarlyRecords(DebugLogStream & stream);
    DebugLogStream & CreateStream(const std::string & name, bool console);
    void CloseStreams();
    // Tells the fault handler, which cannot ask, where a crash report and records go.
    void UpdateFaultTargets();

    // Turns the log off after a stream could not be opened.
    void Fail(const std::string & path, const std::string & reason);

    // Records kept before the log was decided: enough for the mistakes of the settings that
    // decide it, not a store for a log that stays off.
    static constexpr std::size_t c_EarlyRecordLimit = 256;

    bool m_Enabled = false;
    bool m_Decided = false;
    std::vector<std::pair<e_LogRecord, std::string>> m_EarlyRecords;
    std::vector<std::string> m_Notes;
    std::set<std::string> m_Said;
    bool m_GenerationChanged = false;
    bool m_Opening = false;
    bool m_Failed = false;
    Mutex m_Mutex;
    DebugLogStream m_NullStream{false};
    std::map<std::string, std::unique_ptr<DebugLogStream>> m_Streams;
    // The log files that this process opened.
    std::set<std::string> m_Written;
};

// Starts a record of the engine's own stream "zyn1-debug".
DebugLogStream & GetFrameworkLogStream(e_LogRecord type);

} // namespace zyn
