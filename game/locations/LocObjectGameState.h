#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "game/locations/LocEffect.h"

#include <set>
#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocObject;

// The run-time state of one object: reset with its location, saved in the player's game.
// The kinds derive their states from it and add their keys after the common ones. Only what
// differs from the reset state is saved, so a fresh object saves nothing.
class LocObjectGameState {
public:
    // Watches the vanish effect of a found object and makes the object vanish when it ends.
    class EffectController : public LocEffectEventSink {
    public:
        explicit EffectController(LocObject & owner) : m_Owner(owner) {}
        ~EffectController() override { DropEffect(); }
        EffectController(const EffectController &) = delete;
        EffectController & operator=(const EffectController &) = delete;

        void TakeEffect(LocEffect & effect);
        // Unregisters from the effect first.
        void DropEffect();
        LocEffect * GetEffect() const { return m_pEffect.Get(); }

        // Takes every advice kind off the shown list and stops its effect.
        static void ClearAdvices(LocObjectGameState & state);

        void OnEffectOver(LocEffect & /*effect*/) override { Vanish(); }
        void OnEffectVanished(LocEffect & /*effect*/) override { Vanish(); }

    private:
        void Vanish();

        LocObject & m_Owner;
        zyn::RefCounterPtr<LocEffect> m_pEffect;
    };

    explicit LocObjectGameState(LocObject & owner) : m_Owner(owner), m_Controller(owner) {}
    virtual ~LocObjectGameState() = default;
    LocObjectGameState(const LocObjectGameState &) = delete;
    LocObjectGameState & operator=(const LocObjectGameState &) = delete;

    // The kinds store the flag and then call this: the screen looks again what lies under
    // the pointer.
    virtual void SetExisting(bool existing);
    virtual bool IsExisting() const = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() const = 0;
    // Found reports found; without a running location loop, or without a vanish effect that
    // lasts, the object vanishes at once, else when its vanish effect ends.
    virtual void SetFound(bool found, bool special, const std::string & burstName);
    virtual bool IsFound() const { return m_Found; }
    virtual void Reset();
    virtual void Save(zyn::XmlNode & node) const;
    virtual void Load(const zyn::XmlNode & node);

    const std::set<int> & GetShownAdvices() const { return m_ShownAdvices; }
    std::set<int> & GetShownAdvices() { return m_ShownAdvices; }
    const std::string & GetCursor() const { return m_Cursor; }
    // The cursor is remembered with the script whose call set it (none for a loaded game):
    // looking it up at each frame is that script's work.
    void SetCursor(const std::string & cursor)
    {
        m_Cursor = cursor;
        m_CursorMaker = zyn::ScriptWorkAccount::Current();
    }
    const zyn::ScriptWorkAccount & GetCursorMaker() const { return m_CursorMaker; }
    const std::string & GetTooltipId() const { return m_TooltipId; }
    void SetTooltipId(const std::string & id) { m_TooltipId = id; }
    EffectController & GetEffectController() { return m_Controller; }

protected:
    LocObject & GetOwner() const { return m_Owner; }

private:
    void ResetImageState();
    void SaveImageState(zyn::XmlNode & node) const;
    void LoadImageState(const zyn::XmlNode & image);
    void LoadShownAdvices(const std::string & words);

    LocObject & m_Owner;
    bool m_Found = false;
    std::set<int> m_ShownAdvices;
    std::string m_Cursor;
    zyn::ScriptWorkAccount m_CursorMaker;
    std::string m_TooltipId;
    EffectController m_Controller;
};

} // namespace TarnelCore
