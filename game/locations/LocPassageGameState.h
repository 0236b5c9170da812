#pragma once

#include "game/locations/LocObjectGameState.h"

namespace TarnelCore {

class LocPassageSettings;

// The game state of a passage: whether it exists, is hidden and is open, whether either
// picture shows in place of the other, and whether the game state marks it as the way on
// (not saved). "PassageOpen" is saved when it differs from the settings' InitiallyOpen,
// "ShowClosedAsOpen" and "ShowOpenAsClosed" when set. Every change of the open flag is
// reported to the object's sinks.
class LocPassageGameState : public LocObjectGameState {
public:
    LocPassageGameState(LocObject & owner, const LocPassageSettings & settings)
        : LocObjectGameState(owner), m_Settings(settings)
    {
    }

    void SetExisting(bool existing) override;
    bool IsExisting() const override { return m_Existing; }
    void SetHidden(bool hidden) override;
    bool IsHidden() const override { return m_Hidden; }
    // Opens or closes as the settings say, at once; show-closed-as-open goes, show-open-as-
    // closed stays.
    void Reset() override;
    void Save(zyn::XmlNode & node) const override;
    void Load(const zyn::XmlNode & node) override;

    // Without force, and while neither picture stands in for the other, the pictures follow
    // through the opening or closing animation.
    void SetOpen(bool open, bool force);
    bool IsOpen() const { return m_Open; }
    // Open, and the location lets the player leave this way.
    bool CanEnter() const;
    void SetShowClosedAsOpen(bool show);
    bool GetShowClosedAsOpen() const { return m_ShowClosedAsOpen; }
    void SetShowOpenAsClosed(bool show);
    bool GetShowOpenAsClosed() const { return m_ShowOpenAsClosed; }
    // The way highlight: the passage leads to the location of the next level.
    void SetMarked(bool marked) { m_Marked = marked; }
    bool IsMarked() const { return m_Marked; }

    // Whether the passage's location lets the player leave through it now.
    virtual bool IsExitAllowed() const = 0;

protected:
    // Shows the picture due for the flags at once.
    virtual void UpdatePictures() = 0;

private:
    const LocPassageSettings & m_Settings;
    bool m_Existing = false;
    bool m_Hidden = false;
    bool m_Open = false;
    bool m_ShowClosedAsOpen = false;
    bool m_ShowOpenAsClosed = false;
    bool m_Marked = false;
};

} // namespace TarnelCore
