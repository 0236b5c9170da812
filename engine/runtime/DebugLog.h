#pragma once

#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLogStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Mutex.h"

#include <map>
#include <memory>
#include <string>

namespace zyn {

enum class e_LogGeneration : int {
    Current = 0,
    Previous = 1,
};

// The engine's text log: named streams, each the file ProgramLog/Current/NAME.log in the
// application-data location. The first record of a process moves the previous run's logs to
// ProgramLog/Previous. Off until enabled; while off every record goes nowhere. A log whose
// folder or file cannot be made says so once on standard error and stays off until the
// location changes; records written while a stream opens (the failure's own) go nowhere.
class DebugLog : public FrameworkSingleton, public ApplicationDataStorageEventSink {
public:
    static DebugLog & Instance();

    // Enabling touches no folder or file.
    void Enable(bool enable) { m_Enabled = enable; }
    bool IsEnabled() const { return m_Enabled; }
    // True once this process has moved the log folders.
    bool IsGenerationChanged() const { return m_GenerationChanged; }

    // Starts a record: "MM/DD/YY HH:MM:SS seconds (Label) " on a new line; the caller
    // writes the record's text into the returned stream.
    DebugLogStream & GetStream(const std::string & name, e_LogRecord type, bool console = false);
    std::string GetLogDirectory(e_LogGeneration generation) const;

    void OnApplicationDataLocationChanged(ApplicationDataStorage & storage) override;

private:
    friend class zyn::FrameworkSingletonFactory;
    DebugLog();
    ~DebugLog() override;

    void ChangeGeneration();
    DebugLogStream & CreateStream(const std::string & name, bool console);
    void CloseStreams();
    // Tells the fault handler, which cannot ask, where a crash report and records go.
    void UpdateFaultTargets();

    // Turns the log off after a stream could not be opened.
    void Fail(const std::string & path, const std::string & reason);

    bool m_Enabled = false;
    bool m_GenerationChanged = false;
    bool m_Opening = false;
    bool m_Failed = false;
    Mutex m_Mutex;
    DebugLogStream m_NullStream{false};
    std::map<std::string, std::unique_ptr<DebugLogStream>> m_Streams;
};

// Starts a record of the engine's own stream "zyn1-debug".
DebugLogStream & GetFrameworkLogStream(e_LogRecord type);

} // namespace zyn
