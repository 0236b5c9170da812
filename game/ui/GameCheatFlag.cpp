/*
 * Runs the flag cheat: construction reads the mark colours and listens to the location, Start
 * claims mouse and touch input, and each press or began touch flags the first hit object whose
 * layer shows something. m_Flags keeps every object ever clicked together with its own colour and
 * mode, so GiveBack can restore them however the cheat ends. SaveFlags, the end of the location
 * loop and a sent mail each finish with a signal.
 */
#include "game/ui/GameCheatFlag.h"

#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/graphics/renderer/SnapShoter.h"
#include "engine/resources/Locale.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/resources/players/Player.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/OutputStream.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include <cstdio>

namespace TarnelCore {
namespace {

// The text file uses CR LF line ends.
const char c_LineEnd[] = "\r\n";

// The layers of these types show nothing of their own to flag.
bool IsFlaggableLayer(int type)
{
    return type != LocLayerFolder && type != LocLayerGhostPortal && type != LocLayerMask &&
           type != LocLayerClickSite && type != LocLayerTransparentMask;
}

// English for the time of writing, given back however the writing ends.
class TemporaryEnglish {
public:
    // Switching to English lets FlagLine write object texts in English whatever the player's
    // language; the destructor's call runs even when writing throws.
    TemporaryEnglish() { zyn::Locale::Instance().SetLanguageId("EN", true); }
    ~TemporaryEnglish() { zyn::Locale::Instance().ApplyTemporaryLanguage(true); }
    TemporaryEnglish(const TemporaryEnglish &) = delete;
    TemporaryEnglish & operator=(const TemporaryEnglish &) = delete;
};

} // namespace

std::string GameCheatFlag::SafeNamePart(const std::string & name)
{
    std::string safe = name;
    for (char & c : safe) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-';
        c = kept ? c : '_';
    }
    return safe;
}

GameCheatFlag::GameCheatFlag(zyn::ScreenManager & manager, LocationScreen & screen, GameState & gameState)
    : m_GameState(gameState), m_pScreen(&screen), m_Manager(manager)
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings("project/Cheats");
    m_Colors[BadGraphics] = settings->GetValue("FlagBadGraphicsColor", zyn::Color::Yellow());
    m_Colors[DeleteObject] = settings->GetValue("FlagDeleteObjectColor", zyn::Color::Red());
    m_Colors[DesignIssue] = settings->GetValue("FlagDesignIssueColor", zyn::Color::Magenta());
    // The location sink is added here and not in Start, so the loop's end finishes even a cheat
    // that never started; m_Registered records it for GiveBack.
    m_pScreen->GetLocation().AddSink(*this);
    m_Registered = true;
}

GameCheatFlag::~GameCheatFlag()
{
    GiveBack();
}

void GameCheatFlag::Start()
{
    m_Active = true;
    m_GameState.SetCheatToolActive(true);
    // Only from here on do presses and touches reach FlagAt.
    m_pScreen->GetMouseInput().AddSink(*this);
    m_pScreen->GetTouchInput().AddSink(*this);
}

void GameCheatFlag::FlagAt(const zyn::PointT<int> & point)
{
    if (!m_Active || !m_pScreen) {
        return;
    }
    LocObjectList hits;
    // Hits are tried in order and only the first with a flaggable layer is cycled; a click on
    // nothing changes nothing.
    m_pScreen->GetLocation().HitTest(point, point, hits, HitTestClick);
    for (const zyn::RefCounterPtr<LocObject> & object : hits) {
        if (IsFlaggableLayer(object->GetDesign().GetLayer().GetType())) {
            CycleFlag(*object);
            return;
        }
    }
}

void GameCheatFlag::CycleFlag(LocObject & object)
{
    LocGraphic & image = object.GetImage();
    // On the first click the object's own colour and mode are saved; later clicks reuse them.
    const auto known = m_Flags.find(&object);
    Flag flag;
    if (known != m_Flags.end()) {
        flag = known->second;
    } else {
        flag.savedColor = image.GetColor();
        flag.savedMode = image.GetColorMode();
    }
    // Kinds run 0, 1, 2, 3, 0: the fourth click on an object restores its own colour.
    flag.kind = (flag.kind + 1) % KindCount;
    // The entry stays in the map even when back at NotFlagged, so the saved colour is never read
    // again from a tinted image.
    m_Flags[&object] = flag;
    if (flag.kind == NotFlagged) {
        image.SetColor(flag.savedColor, flag.savedMode);
    } else {
        image.SetColor(m_Colors[flag.kind], zyn::e_EnvColorMode::Add);
    }
}

int GameCheatFlag::GetFlagKind(const LocObject & object) const
{
    // Entries are compared by raw address one by one, so a const object can be looked up without a
    // reference pointer.
    for (const auto & entry : m_Flags) {
        if (entry.first.Get() == &object) {
            return entry.second.kind;
        }
    }
    return NotFlagged;
}

void GameCheatFlag::Finish(bool signal)
{
    // A sink of the signal may let the last reference go.
    const zyn::RefCounterPtr<GameCheatFlag> keep(this);
    GiveBack();
    if (signal) {
        Signal(&GameCheatEventSink::OnCheatStopped, *this);
    }
}

void GameCheatFlag::GiveBack()
{
    // The tool flag is only turned off by a call that finds the cheat active.
    if (m_Active) {
        m_GameState.SetCheatToolActive(false);
    }
    m_Active = false;
    for (const auto & entry : m_Flags) {
        entry.first->GetImage().SetColor(entry.second.savedColor, entry.second.savedMode);
    }
    // m_Registered lets the sink removal happen at most once, so the destructor's GiveBack after a
    // Finish removes nothing a second time.
    if (m_Registered && m_pScreen) {
        m_pScreen->GetLocation().RemoveSink(*this);
        m_pScreen->GetMouseInput().RemoveSink(*this);
        m_pScreen->GetTouchInput().RemoveSink(*this);
    }
    m_Registered = false;
}

void GameCheatFlag::SaveFlags()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SaveFlags(local);
}

void GameCheatFlag::SaveFlags(const std::tm & localTime)
{
    if (!m_Active) {
        return;
    }
    const std::string base = MakeFlagFileName(localTime);
    // Each file goes through SafeFileSaver with a writer callback; the text comes before the
    // screenshot, and Finish(true) then tells the owner the cheat has ended.
    zyn::SafeFileSaver::Save(base + ".txt", [this](zyn::OutputStream & out) { WriteFlagText(out); });
    zyn::SafeFileSaver::Save(base + ".jpg", [this](zyn::OutputStream & out) { SaveScreenshot(out); });
    Finish(true);
}

std::string GameCheatFlag::MakeFlagFileName(const std::tm & localTime) const
{
    const std::string folder = zyn::ApplicationDataStorage::Instance().GetDataDirectory("Flags");
    zyn::FileSystem::Instance().CreateFolder(folder);
    const zyn::RefCounterPtr<LevelScript> level = m_GameState.GetCurrentLevelScript();
    char stamp[32];
    // The stamp reads YYYYMMDD_HHMMSS: tm_year counts from 1900 and tm_mon from 0, hence the
    // additions.
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d_%02d%02d%02d", localTime.tm_year + 1900, localTime.tm_mon + 1,
                  localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    // Without a level script the level part is empty, giving two underscores in a row between
    // location and player.
    return folder + "/flag_" + SafeNamePart(m_pScreen->GetLocation().GetName()) + "_" +
           SafeNamePart(level ? level->GetName() : std::string()) + "_" +
           SafeNamePart(zyn::PlayerManager::Instance().GetActivePlayer().GetName()) + "_" + stamp;
}

std::string GameCheatFlag::FlagLine(const LocObject & object)
{
    std::string line = object.GetName();
    if (const std::string * textId = object.GetTextId()) {
        line += " (" + zyn::GetResourceText("objects", *textId) + ")";
    }
    return line;
}

void GameCheatFlag::WriteFlagText(zyn::OutputStream & stream) const
{
    const TemporaryEnglish english;
    // One section per kind, indexed by kind; index 0 stays empty because unflagged entries are
    // skipped.
    std::string sections[KindCount];
    for (const auto & entry : m_Flags) {
        if (entry.second.kind != NotFlagged) {
            sections[entry.second.kind] += FlagLine(*entry.first) + c_LineEnd;
        }
    }
    // Sections go out as design issues, bad graphics, then objects to delete, each under its own
    // header line.
    stream.WriteString(std::string("==PURPLE==") + c_LineEnd + sections[DesignIssue] + c_LineEnd + "==YELLOW==" +
                       c_LineEnd + sections[BadGraphics] + c_LineEnd + "==RED==" + c_LineEnd + sections[DeleteObject]);
}

void GameCheatFlag::SaveScreenshot(zyn::OutputStream & stream) const
{
    zyn::SnapShoter shoter(m_Manager.GetContext().GetRenderer());
    const zyn::RefCounterPtr<zyn::Image> image = shoter.CreateImage(*m_pScreen);
    zyn::ImageSaver::Instance().SaveImageToStream(stream, *image, zyn::e_ImageEncoderId::Jpeg, -1);
}

void GameCheatFlag::OnEndLocationLoop(Location & /*location*/)
{
    Finish(true);
}

void GameCheatFlag::OnMouseButtonDown(zyn::MouseInput & /*input*/, const zyn::MouseInputButtonEvent & event)
{
    FlagAt(event.GetHitTestInfo().GetMousePosition());
}

void GameCheatFlag::OnTouchesBegan(zyn::TouchInput & /*input*/, const std::vector<zyn::TouchInfo> & touches)
{
    for (const zyn::TouchInfo & touch : touches) {
        // Only the first touch in the Began phase flags; the others in the same event are ignored.
        if (touch.GetTouchPhase() == zyn::e_TouchPhase::Began) {
            FlagAt(touch.GetHitTestInfo().GetMousePosition());
            return;
        }
    }
}

void GameCheatFlag::OnMailSent(zyn::Mail & /*mail*/, bool /*sent*/)
{
    // Any sent-mail event finishes the cheat, whether or not the mail went out.
    Finish(true);
}

} // namespace TarnelCore
