/*
 * Builds and owns what a running game shares: the window and its mode controller, renderer, world
 * projection, sound, font manager, graphic cache, cursor manager and tutorial mode. The default
 * constructor makes all of them from the "framework/GameContext" settings and the active player's
 * stored choices. The other constructor wraps a renderer given by a tool and leaves the mode
 * controller and sound optional. Once subscribed, the context stores the outgoing player's choices
 * and applies the incoming player's on each player change, writes a new player's first document,
 * and retitles the window after a lasting language change.
 */
#include "engine/screens/GameContext.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/RendererFactory.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/PersistGameSettings.h"
#include "engine/shell/Desktop.h"
#include "engine/shell/Window.h"
#include "engine/shell/WindowModeController.h"
#include "engine/sound/GameSound.h"

namespace zyn {
namespace {

const char * const c_SettingsPath = "framework/GameContext";

Window & EngineWindowOf(Renderer & renderer)
{
    // A renderer whose window is not a game Window is reported through ExceptionStream instead of
    // being returned.
    auto * window = dynamic_cast<Window *>(&renderer.GetWindow());
    if (!window) {
        ExceptionStream() << "A game context needs a renderer that draws into a game window." << ExceptionStreamEnd;
    }
    return *window;
}

bool UsesOpenGL(const SettingsNode & node)
{
    return node.GetValue("Renderer/UseGL", false);
}

DesignVideoModes ReadDesignModes(const SettingsNode & node, const Monitor & monitor)
{
    // The colour depth defaults to the monitor's current mode. A FixedModes text that
    // ReadsFixedModes rejects is reported but still handed to the parser.
    const int bits = node.GetInt("Window/ColorBits", static_cast<int>(monitor.GetCurrentVideoMode().GetBitsPerPixel()));
    const std::string fixedModes = node.GetString("Window/Resolutions/FixedModes", std::string());
    if (!ReadsFixedModes(fixedModes)) {
        node.ReportValueMistake("Window/Resolutions/FixedModes", fixedModes, c_FixedModesKind);
    }
    return ParseResolutionsString(node.GetString("Window/Resolutions/RangeX", std::string()),
        node.GetString("Window/Resolutions/RangeY", std::string()), fixedModes, static_cast<unsigned>(bits));
}

RefCounterPtr<WorldProjection> CreateWorldProjection(const SettingsNode & node)
{
    RefCounterPtr<SettingsNode> world;
    if (!node.GetChild("GameWorld", false, world)) {
        // Without a GameWorld child, the projection is built from an empty settings node.
        world = new SettingsNode();
    }
    return RefCounterPtr<WorldProjection>(new WorldProjection(*world));
}

// Whether the game is played in full screen when nobody chose otherwise: the window of a run
// whose player has stored nothing, and a fresh profile.
bool ConfiguredFullScreen(const SettingsNode & node)
{
    return node.GetValue("Window/Fullscreen", true);
}

void EnableSoundFrom(const SettingsNode & node)
{
    Sound::Instance().EnableSound(!node.GetValue("Sound/Disable", false));
}

} // namespace

GameContext::GameContext() : m_TutorialMode(*this)
{
    // Create comes first because the graphic cache and font manager are built on the renderer it
    // makes. Subscribing last keeps events away until every member exists.
    Create(*EasySettings(c_SettingsPath));
    m_pGraphicCache = std::make_unique<GraphicCache>(*m_pRenderer);
    m_pFontManager = std::make_unique<BitmapFontManager>(*m_pRenderer);
    Subscribe();
}

GameContext::GameContext(Renderer & renderer, WindowModeController * controller)
    : m_pWindowModeController(controller), m_pWindow(&EngineWindowOf(renderer)), m_pRenderer(&renderer),
      m_TutorialMode(*this)
{
    m_pWorldProjection = new WorldProjection(*m_pWindow);
    m_pRenderer->SetWorldProjection(m_pWorldProjection.Get());
    m_pGraphicCache = std::make_unique<GraphicCache>(renderer);
    try {
        // A tool's context may end up without sound; GetSound then reports an error.
        m_pSound = std::make_unique<GameSound>(*new CadiSoundEngine(*m_pWindow));
    } catch (const Exception &) {
        // A tool whose data has no sound catalogue plays no sound.
    }
    m_pFontManager = std::make_unique<BitmapFontManager>(renderer);
    Subscribe();
}

GameContext::~GameContext()
{
    // Unsubscribing first keeps player and language events away from a context being torn down.
    // The caches and sound are released before the renderer and window they were made for.
    Locale::Instance().GetEventSource(false).RemoveSink(*this);
    PlayerManager::Instance().RemoveSink(*this);
    m_pGraphicCache.reset();
    m_pSound.reset();
    m_pFontManager.reset();
    m_TutorialMode.SetEnabled(false);
    m_pRenderer.Reset();
    m_pWindow.Reset();
    m_pWindowModeController.Reset();
    m_pWorldProjection.Reset();
}

void GameContext::Subscribe()
{
    Locale::Instance().GetEventSource(false).AddSink(*this);
    PlayerManager::Instance().AddSink(*this);
}

void GameContext::Create(const SettingsNode & node)
{
    PlayerManager & players = PlayerManager::Instance();
    if (players.IsCorrupted()) {
        // Both reports may apply; the game-data report is assigned later, so it is the one kept.
        m_InitializationReport = e_GameInitializationReport::PlayerDataCorrupted;
    }
    bool corrupted = false;
    std::unique_ptr<impl::PersistGameSettings> settings =
        impl::PersistGameSettings::Create(&corrupted, players.GetActivePlayer());
    if (corrupted) {
        m_InitializationReport = e_GameInitializationReport::GameDataCorrupted;
    }
    Sound::OpenDeviceAhead();
    // Order matters here. The renderer needs the window, the debug title names the renderer, sound
    // is made on the window, and the stored game settings act last on the window mode controller.
    CreateNewWindow(node, *settings);
    CreateRenderer(node);
    UpdateWindowTitle();
    CreateSound(node);
    ApplyWorldProjection(node);
    m_LimitFrameRate = node.GetValue("Renderer/LimitFrameRate", false);
    ApplyGameSettings(*settings);
}

void GameContext::CreateNewWindow(const SettingsNode & node, impl::PersistGameSettings & settings)
{
    RefCounterPtr<Monitor> monitor;
    settings.GetMonitor(monitor);
    const DesignVideoModes design = ReadDesignModes(node, *monitor);
    VideoMode start;
    settings.GetVideoMode(start);
    // A stored choice wins; without one, the configured default is used, which is full screen
    // unless the settings say otherwise.
    const bool fullScreen = settings.GetFullscreen(ConfiguredFullScreen(node));
    const bool cooperative = node.GetValue("Window/CooperativeMode", false);
    // Set before the controller is made, so the choice is in place when the controller creates its
    // window.
    Desktop::Instance().SetOpenGLWindows(UsesOpenGL(node));
    m_pWindowModeController = new WindowModeController(design, start, *monitor, fullScreen, cooperative);
    m_pWindow = &m_pWindowModeController->GetWindow();
    m_pWindow->GetAccelerometerInput().SetUpdateInterval(node.GetFloat("Window/AccelerometerUpdateInterval", 0.5f));
}

void GameContext::CreateRenderer(const SettingsNode & node)
{
    std::set<e_RendererTrait> traits;
    if (UsesOpenGL(node)) {
        traits.insert(e_RendererTrait::OpenGL);
    }
    RendererFactory::Instance().CreateRenderer(*m_pWindow, traits, m_pRenderer);
    m_pRenderer->SetVSync(node.GetValue("Renderer/VerticalSync", false));
}

void GameContext::UpdateWindowTitle()
{
    // Example: in debug mode, title T and renderer name R give "T (Debug, R)". Without a renderer,
    // the name part is left out.
    std::string title = GetFrameworkText("GameTitle");
    if (RuntimeEnvironment::IsDebugMode()) {
        title += " (Debug";
        if (m_pRenderer) {
            title += ", " + m_pRenderer->GetName();
        }
        title += ")";
    }
    m_pWindow->SetTitle(title);
}

void GameContext::CreateSound(const SettingsNode & node)
{
    m_pSound = std::make_unique<GameSound>(*new CadiSoundEngine(*m_pWindow));
    EnableSoundFrom(node);
}

void GameContext::ApplyWorldProjection(const SettingsNode & node)
{
    m_pWorldProjection = CreateWorldProjection(node);
    m_pRenderer->SetWorldProjection(m_pWorldProjection.Get());
}

WindowModeController & GameContext::GetWindowModeController() const
{
    // The controller is null for a tool context built without one.
    if (!m_pWindowModeController) {
        ExceptionStream() << "This game context has no window mode controller." << ExceptionStreamEnd;
    }
    return *m_pWindowModeController;
}

GameSound & GameContext::GetSound() const
{
    if (!m_pSound) {
        ExceptionStream() << "This game context has no sound." << ExceptionStreamEnd;
    }
    return *m_pSound;
}

RefCounterPtr<WorldProjection> GameContext::SetWorldProjection(WorldProjection & projection)
{
    // Only the context's record changes. The renderer keeps its own projection until someone sets
    // it there, unlike in ApplyWorldProjection.
    RefCounterPtr<WorldProjection> previous = m_pWorldProjection;
    m_pWorldProjection = &projection;
    return previous;
}

void GameContext::PauseGame(bool paused)
{
    // A repeated call with the same value changes nothing and logs nothing.
    if (paused == m_Paused) {
        return;
    }
    m_Paused = paused;
    for (const RefCounterPtr<RendererClock> & clock : m_pRenderer->GetClocks()) {
        if (paused) {
            clock->PauseTime();
        } else {
            clock->ResumeTime();
        }
    }
    WriteFrameworkRecord(e_LogRecord::Info, paused ? "Game paused." : "Game resumed.");
}

bool GameContext::IsLowPerformanceStatic()
{
    return RuntimeEnvironment::IsLowPerformance();
}

void GameContext::FireRerender(float seconds)
{
    m_Events.Signal(&GameContextEventSink::OnRerender, *this, seconds);
}

void GameContext::FireProcessMessages()
{
    m_Events.Signal(&GameContextEventSink::OnProcessMessages, *this);
}

void GameContext::FireReloadEvent(bool keepGraphicCache)
{
    m_Events.Signal(&GameContextEventSink::OnReload, *this, keepGraphicCache);
}

void GameContext::Reload(bool keepGraphicCache)
{
    // The same settings node is read again. Only design modes, vertical sync, the cache, the
    // projection, the frame-rate limit and sound enabling are renewed; the window mode and the
    // player's choices stay as they are.
    const RefCounterPtr<SettingsNode> node = EasySettings(c_SettingsPath);
    if (m_pWindowModeController) {
        RefCounterPtr<Monitor> monitor;
        // Design modes are read against the monitor the window is on now, which may differ from
        // the one at creation.
        Desktop::Instance().GetWindowMonitor(*m_pWindow, monitor);
        m_pWindowModeController->ChangeDesignModes(ReadDesignModes(*node, *monitor));
    }
    m_pRenderer->SetVSync(node->GetValue("Renderer/VerticalSync", false));
    if (!keepGraphicCache) {
        m_pGraphicCache->ClearCache();
    }
    ApplyWorldProjection(*node);
    m_LimitFrameRate = node->GetValue("Renderer/LimitFrameRate", false);
    EnableSoundFrom(*node);
}

void GameContext::ApplyGameSettings(impl::PersistGameSettings & settings)
{
    // Each stored value falls back to the running state, so a document without it changes nothing.
    // Full screen falls back to the window's current state, and handedness to the player's current
    // one.
    const bool fullScreen = settings.GetFullscreen(m_pWindow->IsFullScreen());
    VideoMode mode;
    if (m_pWindowModeController) {
        // A stored video mode is applied together with the window mode; without one, only the
        // window mode changes.
        if (settings.GetVideoMode(mode)) {
            m_pWindowModeController->SetPreferredVideoMode(mode, fullScreen);
        } else {
            m_pWindowModeController->SetFullScreen(fullScreen);
        }
    }
    m_CursorManager.SetSystemCursorMode(settings.GetSystemCursor());
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        const auto soundType = static_cast<e_SoundType>(type);
        Sound::Instance().SetVolume(soundType, settings.GetSoundVolume(soundType), e_VolumeTerm::User);
    }
    Player & player = settings.GetPlayer();
    player.SetLeftHanded(settings.GetLeftHanded(player.IsLeftHanded()));
    m_LowPerformanceUser = settings.GetEffectsOff();
}

void GameContext::StoreGameSettings(impl::PersistGameSettings & settings, bool newPlayer)
{
    XmlNode & xml = settings.Xml();
    const bool activeIsDefault = PlayerManager::Instance().GetActivePlayer().IsDefault();
    // A new player made while the default player is active starts from a copy of the default
    // player's document, and the running state is then written over it.
    if (newPlayer && activeIsDefault) {
        PlayerDataWriter defaults(PlayerManager::Instance().GetDefaultPlayer().DataStorage(),
            impl::PersistGameSettings::c_DocumentName);
        defaults.Xml().DuplicateTo(xml);
    }
    if (m_pWindowModeController) {
        RefCounterPtr<Monitor> monitor;
        Desktop::Instance().GetWindowMonitor(*m_pWindow, monitor);
        xml.SetString("MonitorId", monitor->GetName());
    }
    // A fresh profile starts from the game's defaults, not from another player's choices; its
    // window mode is the one the game is configured for, so that a game made to play in a
    // window does not switch to full screen when a second player is created.
    const bool fresh = newPlayer && !activeIsDefault;
    // Example: a new player created while another real player is active is fresh. It gets the
    // configured window mode, effects on, the game's own cursor and default volumes; in every
    // other case the running state is stored.
    xml.SetValue("Fullscreen", fresh ? ConfiguredFullScreen(*EasySettings(c_SettingsPath)) : m_pWindow->IsFullScreen());
    xml.SetValue("EffectsOff", !fresh && m_LowPerformanceUser);
    xml.SetValue("SystemCursor", !fresh && m_CursorManager.IsSystemCursorMode());
    if (m_pWindowModeController) {
        xml.SetString("VideoMode", m_pWindowModeController->GetPreferredVideoMode().CreateDisplayString());
    }
    for (int type = 0; type < c_SoundTypeCount; ++type) {
        const auto soundType = static_cast<e_SoundType>(type);
        const float volume = fresh ? Sound::c_DefaultVolume : Sound::Instance().GetVolumeTerm(soundType, e_VolumeTerm::User);
        // Only the user term of each sound type's volume is stored.
        xml.SetValue(XmlPath(impl::PersistGameSettings::GetVolumePath(soundType)), volume);
    }
    xml.SetValue("LeftHanded", settings.GetPlayer().IsLeftHanded());
    try {
        settings.Save();
    } catch (const Exception & failure) {
        // The failure is told to the player and then rethrown, so callers still see it.
        TellUnsavedSettings(failure);
        throw;
    }
}

// Every caller goes on without the stored settings, so the player hears of it here: in an
// error box, the one word that reaches them when the disk is too full even for the log. The
// settings are stored again and again in a run (each closing of the settings screen, each
// suspension, the end), and on that disk each store fails alike: a failure is said once, a
// different one again.
void GameContext::TellUnsavedSettings(const Exception & failure)
{
    // Example: two stores failing with the same message show one box. A third store failing with
    // another message shows a box again, and that message becomes the one remembered.
    if (failure.GetErrorMessage() == m_UnsavedSettingsTold) {
        return;
    }
    m_UnsavedSettingsTold = failure.GetErrorMessage();
    failure.ReportError();
}

void GameContext::OnLanguageChange(Locale &, bool temporary)
{
    // Only a lasting language change retitles the window.
    if (temporary) {
        return;
    }
    // An exception must not cross the locale's signal to its other listeners; the title
    // stays as it was.
    try {
        UpdateWindowTitle();
    } catch (const Exception &) {
    }
}

void GameContext::OnActivePlayerChanged(PlayerManager & manager, RefCounterPtr<Player> previous)
{
    if (previous) {
        // The outgoing player's document receives the running state before the incoming player's
        // values replace it.
        try {
            impl::PersistGameSettings settings(*previous);
            StoreGameSettings(settings, false);
        } catch (const Exception &) {
            // The previous player keeps what was stored before.
        }
    }
    Player & active = manager.GetActivePlayer();
    // Nothing is applied for the default player, so the running settings stay.
    if (active.IsDefault()) {
        return;
    }
    try {
        impl::PersistGameSettings settings(active);
        ApplyGameSettings(settings);
    } catch (const Exception &) {
        // An unreadable document leaves the running settings as they are.
    }
}

void GameContext::OnPlayerCreated(PlayerManager &, RefCounterPtr<Player> player)
{
    // The default player gets no document here.
    if (!player || player->IsDefault()) {
        return;
    }
    try {
        impl::PersistGameSettings settings(*player);
        StoreGameSettings(settings, true);
    } catch (const Exception &) {
        // The new player starts with no stored settings.
    }
}

void SaveGameSettings(GameContext & context)
{
    try {
        std::unique_ptr<impl::PersistGameSettings> settings =
            impl::PersistGameSettings::Create(nullptr, PlayerManager::Instance().GetActivePlayer());
        // Stores the running state for the active player as an existing profile. A failure in
        // saving has already been told to the player by StoreGameSettings.
        context.StoreGameSettings(*settings, false);
    } catch (const Exception &) {
        // Storing never ends the game; the previous file stays.
    }
}

} // namespace zyn
