#pragma once

#include "engine/graphics/renderer/DrawModes.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/shell/Mail.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/TouchInput.h"
#include "game/locations/LocationEventSink.h"
#include "game/ui/GameCheat.h"

#include <ctime>
#include <map>

namespace zyn {
class OutputStream;
class ScreenManager;
} // namespace zyn

namespace TarnelCore {

class GameState;
class LocObject;
class LocationScreen;

// The cheat "flag": the tester's clicks on the location mark objects, cycling through bad
// graphics (yellow), object to delete (red), design issue (magenta) and the object's own
// colour; "saveflags" writes the marks as a text file and a screenshot under the application
// data folder "Flags". While it runs the player's clicks belong to it.
class GameCheatFlag : public GameCheat,
                      public LocationEventSink,
                      public zyn::MouseInputEventSink,
                      public zyn::TouchInputEventSink,
                      public zyn::MailEventSink {
public:
    enum e_FlagKind : int {
        NotFlagged = 0,
        BadGraphics = 1,
        DeleteObject = 2,
        DesignIssue = 3,
        KindCount = 4,
    };

    GameCheatFlag(zyn::ScreenManager & manager, LocationScreen & screen, GameState & gameState);
    ~GameCheatFlag() override;
    GameCheatFlag(const GameCheatFlag &) = delete;
    GameCheatFlag & operator=(const GameCheatFlag &) = delete;

    std::string GetName() const override { return "flag"; }
    bool IsActive() const override { return m_Active; }
    void Start() override;
    void Stop() override { Finish(false); }

    // The topmost object at the window point whose layer shows something.
    void FlagAt(const zyn::PointT<int> & point);
    void CycleFlag(LocObject & object);
    // The objects get their colours back (their marks are kept) and the inputs are let go.
    void Finish(bool signal);
    // Writes the flag files at the local time, then finishes; nothing unless active.
    void SaveFlags();
    void SaveFlags(const std::tm & localTime);
    // The flag files' path without extension: "Flags/flag_" and location, level, player and
    // time, each name with every character outside A-Z, a-z, 0-9, "_" and "-" as "_". The
    // folder is created.
    std::string MakeFlagFileName(const std::tm & localTime) const;
    void WriteFlagText(zyn::OutputStream & stream) const;
    void SaveScreenshot(zyn::OutputStream & stream) const;

    // The kind of a flagged object, NotFlagged for others.
    int GetFlagKind(const LocObject & object) const;
    // The name with every character outside A-Z, a-z, 0-9, "_" and "-" as "_", so that a
    // file named by it stays in its folder.
    static std::string SafeNamePart(const std::string & name);

    void OnEndLocationLoop(Location & location) override;
    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnMailSent(zyn::Mail & mail, bool sent) override;

private:
    struct Flag {
        zyn::Color savedColor;
        zyn::e_EnvColorMode savedMode = zyn::e_EnvColorMode::Multiply;
        int kind = NotFlagged;
    };
    using Flags = std::map<zyn::RefCounterPtr<LocObject>, Flag>;

    // The name line of an object in the text file, without its line end.
    static std::string FlagLine(const LocObject & object);
    // Colours given back and sinks removed, without a signal.
    void GiveBack();

    GameState & m_GameState;
    zyn::ScreenRefCounterPtr<LocationScreen> m_pScreen;
    zyn::ScreenManager & m_Manager;
    bool m_Active = false;
    bool m_Registered = false;
    Flags m_Flags;
    zyn::Color m_Colors[KindCount];
};

} // namespace TarnelCore
