/*
 * Prepares the framework and keeps the game's reload key. InitializeFrameworkForGame switches the
 * log by the settings, creates the data location from the company, project and custom location
 * settings, loads the locale, sets player data compression and logs the environment; the tool
 * variant keeps the log on and skips the data location. A GameEngineCore lives for one run of the
 * game loop: it joins the keyboard and context events when built, and leaves them and releases the
 * screens when destroyed. F5 in debug mode, or the context's reload event, reloads resources with
 * the game paused.
 */
#include "engine/run/GameEngineCore.h"

#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/resources/PersistLocaleImpl.h"
#include "engine/run/GameEngine.h"

namespace zyn {
namespace {

const char * const c_LocalePath = "framework/Locale";

void LoadGameLocale()
{
    PersistLocaleImpl persist{XmlPath(c_LocalePath)};
    Locale::Instance().LoadLocale(persist);
}

// Whether the framework settings turn the log on. The log is turned off only by a word that
// reads as a flag: a misspelt "on" must not silence every warning, its own included, so it
// keeps the log on and is named there.
bool IsLogEnabled(const SettingsNode & framework)
{
    // A missing setting turns the log off; a value such as "onn" is no flag word, so enabled keeps
    // its true.
    bool missing = false;
    const std::string text = framework.GetString("DebugLog", std::string(), &missing);
    if (missing) {
        return false;
    }
    bool enabled = true;
    if (IsFlagWord(text)) {
        FromXml(text, enabled);
    }
    return enabled;
}

void NameLogFlagMistake(const SettingsNode & framework)
{
    bool missing = false;
    const std::string text = framework.GetString("DebugLog", std::string(), &missing);
    // Reports exactly the values that IsLogEnabled leaves on without parsing: present but not a
    // flag word.
    if (!missing && !IsFlagWord(text)) {
        framework.ReportValueMistake("DebugLog", text, ValueKind(false), "the log is kept on");
    }
}

} // namespace

GameEngineCore::GameEngineCore(GameContext & context, ScreenManager & screenManager)
    : m_pContext(&context), m_pScreenManager(&screenManager)
{
    context.GetWindow().GetKeyboardInput().GetEventSource().AddSink(*this);
    context.GetEvents().AddSink(*this);
}

GameEngineCore::~GameEngineCore()
{
    m_pContext->GetWindow().GetKeyboardInput().GetEventSource().RemoveSink(*this);
    m_pContext->GetEvents().RemoveSink(*this);
    m_pScreenManager->ReleaseScreens();
}

std::string GameEngineCore::GetProjectString(e_ProjectString which)
{
    switch (which) {
    // Unset settings give the placeholder texts rather than an empty name.
    case e_ProjectString::Company: return FrameworkSettings()->GetString("Company", "CompanyNotSet");
    case e_ProjectString::Project: return FrameworkSettings()->GetString("Project", "ProjectNameNotSet");
    }
    // Reached only for a value outside both cases.
    return std::string();
}

std::string GameEngineCore::GetGameDataLocation()
{
    const std::string project = GetProjectString(e_ProjectString::Project);
    // Without "CustomDataLocation" the project name names the folder; either way the company is
    // passed alongside.
    const std::string name = FrameworkSettings()->GetString("CustomDataLocation", project);
    return ApplicationDataStorage::CreateSystemFriendlyLocation(GetProjectString(e_ProjectString::Company), name);
}

void GameEngineCore::InitializeFrameworkForGame()
{
    const RefCounterPtr<SettingsNode> framework = FrameworkSettings();
    // The log is switched before the data location is set up, so whatever that setup writes
    // follows the setting.
    DebugLog::Instance().Enable(IsLogEnabled(*framework));
    ApplicationDataStorage & storage = ApplicationDataStorage::Instance();
    storage.SetCustomLocation(GetGameDataLocation());
    storage.CreateLocation();
    // Once the log has its folder, so that the line is not lost.
    NameLogFlagMistake(*framework);
    LoadGameLocale();
    // Compression stays off unless the setting says otherwise.
    PlayerManager::Instance().SetDataCompression(framework->GetValue("PlayerDataCompression", false));
    LogGameEnvironment();
}

void GameEngineCore::InitializeFrameworkForTool()
{
    DebugLog::Instance().Enable(true);
    LoadGameLocale();
    LogGameEnvironment();
}

void GameEngineCore::LogGameEnvironment()
{
    int major = 0;
    int minor = 0;
    int build = 0;
    GameEngine::GetGameVersion(major, minor, build);
    SystemInfo & system = SystemInfo::Instance();
    // One line with both names and three versions, e.g. "Build: 1.2.3" for game version 1, 2, 3.
    WriteFrameworkRecord(e_LogRecord::Info,
        "Product: " + GetProjectString(e_ProjectString::Company) + " " + GetProjectString(e_ProjectString::Project) +
            " Build: " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) +
            " Framework: " + std::to_string(c_FrameworkMajor) + "." + std::to_string(c_FrameworkMinor) + "." +
            std::to_string(c_FrameworkBuild) +
            " GameData: " + std::to_string(ResourceLoader::Instance().Data().GetResourceVersion()));
    WriteFrameworkRecord(e_LogRecord::Info, "Operation System: " + system.GetOSInfo());
    WriteFrameworkRecord(e_LogRecord::Info,
        "Application directory: " + FileSystem::Instance().GetDirectoryFinder().GetApplicationDirectory());
    WriteFrameworkRecord(e_LogRecord::Info, "Hardware: " + system.GetHardwareInfo());
    // The command line's switches, so that a report shows how the run was started.
    WriteFrameworkRecord(e_LogRecord::Info,
        std::string("Run mode: debug ") + (RuntimeEnvironment::IsDebugMode() ? "1" : "0") + ", low performance " +
            (RuntimeEnvironment::IsLowPerformance() ? "1" : "0"));
}

void GameEngineCore::Reload(bool keepGraphicCache)
{
    // Paused during the reload; the cache is cleared before the context and screens reload, and a
    // failure is reported and the game unpaused regardless.
    m_pContext->PauseGame(true);
    try {
        ResourceLoader::Instance().ClearCache();
        m_pContext->Reload(keepGraphicCache);
        m_pScreenManager->Reload();
    } catch (const Exception & exception) {
        exception.ReportError();
    }
    m_pContext->PauseGame(false);
}

void GameEngineCore::OnKeyDown(KeyboardInput & input, e_Key key)
{
    // Ignored outside debug mode; holding Control keeps the graphic cache.
    if (RuntimeEnvironment::IsDebugMode() && key == e_Key::F5) {
        Reload(input.IsKeyDown(e_Key::Control));
    }
}

void GameEngineCore::OnReload(GameContext &, bool keepGraphicCache)
{
    // The context's reload request goes through the same paused reload as the F5 key.
    Reload(keepGraphicCache);
}

} // namespace zyn
