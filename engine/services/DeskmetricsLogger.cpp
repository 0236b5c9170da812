#include "engine/services/DeskmetricsLogger.h"

#include "engine/platform/metrics/VelmoMetrics.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextFormat.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/ScriptLogShare.h"

#include <dlfcn.h>

namespace zyn::impl {
namespace {

const char c_DeskmetricsLibraryName[] = "libvelmometrics.so";
const char c_DefaultVersionTemplate[] = "{GameMajor}.{GameMinor}.{GameBuild}";

void *& LibraryHandle()
{
    static void * s_Handle = nullptr;
    return s_Handle;
}

RefCounterPtr<SettingsNode> Settings()
{
    return EasySettings("framework/Deskmetrics");
}

// The folder of the file that holds this code: the program for a static build, the engine's
// shared library otherwise.
std::string EngineFolder()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&LibraryHandle), &info) == 0 || !info.dli_fname) {
        return std::string();
    }
    std::string folder;
    FilePath::SplitPath(info.dli_fname, &folder, nullptr);
    return folder;
}

// Beside the program first, then beside the engine, then wherever the dynamic linker looks.
void * LoadLibrary()
{
    void *& handle = LibraryHandle();
    if (handle) {
        return handle;
    }
    const std::string candidates[] = {
        FileSystem::Instance().GetDirectoryFinder().GetApplicationDirectory() + "/" + c_DeskmetricsLibraryName,
        EngineFolder() + "/" + c_DeskmetricsLibraryName,
        c_DeskmetricsLibraryName,
    };
    for (const std::string & candidate : candidates) {
        handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            break;
        }
    }
    return handle;
}

void FreeLibrary()
{
    void *& handle = LibraryHandle();
    if (handle) {
        dlclose(handle);
        handle = nullptr;
    }
}

// The library's function of that name, looked up at every call so that a library without it
// only loses that call; null without the library.
template <class Function>
Function * Find(const char * name)
{
    void * handle = LibraryHandle();
    return handle ? reinterpret_cast<Function *>(dlsym(handle, name)) : nullptr;
}

std::u16string Wide(const std::string & text)
{
    return CharConv::U8ToW(text);
}

// Tracks an event through the library function of that name, or through its counterpart for
// levels, with the level last, when the scripts of a level cause it.
template <class Plain, class OfLevel, class... Texts>
void Track(const char * plainName, const char * ofLevelName, const Texts &... texts)
{
    const std::string level = ScriptLogShare::CausingLevel();
    if (level.empty()) {
        if (auto * track = Find<Plain>(plainName)) {
            track(Wide(texts).c_str()...);
        }
        return;
    }
    if (auto * track = Find<OfLevel>(ofLevelName)) {
        track(Wide(texts).c_str()..., Wide(level).c_str());
    }
}

} // namespace

DeskmetricsLogger::DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild)
{
    if (!LoadLibrary()) {
        return;
    }
    const RefCounterPtr<SettingsNode> settings = Settings();
    const std::string appId = settings->GetString("AppID", std::string());
    std::string version = settings->GetString("Version", std::string());
    if (version.empty()) {
        version = FormatVersionTemplate(settings->GetString("VersionTemplate", c_DefaultVersionTemplate), gameMajor,
            gameMinor, gameBuild);
    }
    if (appId.empty() || version.empty()) {
        return;
    }
    if (auto * start = Find<decltype(DeskMetricsStart)>("DeskMetricsStart")) {
        start(Wide(appId).c_str(), Wide(version).c_str());
        m_Started = true;
    }
}

DeskmetricsLogger::~DeskmetricsLogger()
{
    if (m_Started) {
        if (auto * send = Find<decltype(DeskMetricsSendData)>("DeskMetricsSendData")) {
            send();
        }
        if (auto * stop = Find<decltype(DeskMetricsStop)>("DeskMetricsStop")) {
            stop();
        }
    }
    FreeLibrary();
}

bool DeskmetricsLogger::IsEnabled()
{
    return Settings()->GetValue("Enabled", false);
}

void DeskmetricsLogger::LogEvent(const std::string & name, const std::vector<std::string> & parameters)
{
    if (parameters.empty()) {
        LogEvent(name);
        return;
    }
    if (parameters.size() == 1) {
        TrackEvent(name, parameters[0]);
        return;
    }
    // The library takes one value: further parameters are not sent.
    if (!m_Started) {
        return;
    }
    Track<decltype(DeskMetricsTrackEventValue), decltype(DeskMetricsTrackLevelEventValue)>(
        "DeskMetricsTrackEventValue", "DeskMetricsTrackLevelEventValue", name, parameters[0], parameters[1]);
}

void DeskmetricsLogger::LogEvent(const std::string & name)
{
    TrackEvent("event", name);
}

bool DeskmetricsLogger::IsLogging() const
{
    return IsEnabled() && m_Started;
}

void DeskmetricsLogger::TrackEvent(const std::string & category, const std::string & name) const
{
    if (!m_Started) {
        return;
    }
    Track<decltype(DeskMetricsTrackEvent), decltype(DeskMetricsTrackLevelEvent)>(
        "DeskMetricsTrackEvent", "DeskMetricsTrackLevelEvent", category, name);
}

} // namespace zyn::impl
