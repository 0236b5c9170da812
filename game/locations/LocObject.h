#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocEffect.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocMotion.h"
#include "game/locations/LocObjectDesign.h"
#include "game/locations/LocObjectEventSink.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/LocObjectHitTest.h"
#include "game/locations/LocObjectMultiPos.h"
#include "game/locations/LocObjectSettings.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/services/ActionRemarks.h"

#include <string>
#include <vector>

namespace TarnelCore {

class LocGraphic;
class Location;

// The object types that the kinds answer.
enum e_LocObjectType : int {
    LocObjectBackground = 0,
    LocObjectAnimation = 1,
    LocObjectSearch = 2,
    LocObjectInventory = 3,
    LocObjectPassage = 4,
};

// The kinds of advice an object can show.
enum e_LocAdviceType : int {
    LocAdviceGlints = 0,
    LocAdviceSparks = 1,
};

// Reads an advice word without regard to letter case: "g" or "glints", "s" or "sparks".
bool ParseAdviceType(const std::string & word, int & kind);
// "Glints" or "Sparks"; "" for another kind.
std::string MakeAdviceWord(int kind);

// A thing of a location that the player can see, click, find or walk through. It shows the
// rest of the game three faces: its design (from the description), its settings (from the
// location's settings document) and its game state (saved with the player's game). The
// kinds supply them. Every object reports on its own event source, on which the location
// listens, and is stepped and drawn through its effects layer.
class LocObject : public LocObjectHitTest, public LocLayerEventSink, public virtual zyn::RefCounter {
public:
    LocObject() = default;
    ~LocObject() override;
    LocObject(const LocObject &) = delete;
    LocObject & operator=(const LocObject &) = delete;

    // The game state's Cursor; filtered drops the hand cursor "hnd". True when one is left.
    bool GetCursorName(std::string & cursor, bool filtered) const override;
    // The project text "LocationTootips/" + the game state's TooltipId; "" without an id.
    void GetTooltipText(std::string & text) const override;

    virtual e_LocObjectType GetObjectType() const = 0;
    // Binds the location and registers on the effects layer; the location calls it once,
    // right after the settings are read.
    virtual void AttachLayer(Location & location);
    // Forgets the location; the location calls it when it lets its objects go.
    virtual void DetachGraphics();
    // The screen that shows the object from now on; replays the advices the game state lists.
    virtual void Activate(LocationInfoScreen & screen);
    // Drops the screen and every effect that plays on it.
    virtual void Deactivate();
    // The graphic that shows the object now.
    virtual LocGraphic & GetImage() const = 0;
    virtual const LocObjectDesign & GetDesign() const = 0;
    virtual LocObjectDesign & GetDesign() = 0;
    virtual const LocObjectSettings & GetSettings() const = 0;
    virtual LocObjectSettings & GetSettings() = 0;
    virtual const LocObjectGameState & GetGameState() const = 0;
    virtual LocObjectGameState & GetGameState() = 0;
    // Search and inventory objects have one (possibly empty); null for the other kinds.
    virtual const std::string * GetTextId() const { return nullptr; }
    // The picture that picture lists show for a search or inventory object; build makes a
    // name from the location and the design when none is set. "" for the other kinds.
    virtual std::string GetThumbnailName(bool /*build*/) const { return std::string(); }
    // Null for objects that stand at one place only.
    virtual LocObjectMultiPos * GetMultiPos() const { return nullptr; }
    // Null for objects that the pointer cannot find.
    virtual const LocObjectHitTest * GetHitTest() const { return nullptr; }

    std::string * GetTextId() { return const_cast<std::string *>(static_cast<const LocObject &>(*this).GetTextId()); }

    // The settings' script name, else the base name of the design layer's name: the name
    // used in events, logs and scripts.
    std::string GetName() const;
    // The design layer's name with its folder path.
    std::string GetFullName() const;
    // The layer named by the settings' "EffectsLayer" path from the root, else the last leaf
    // of the design layer.
    LocLayer & GetEffectsLayer() const;
    // The "pivot" attribute of the selected position or of the settings, else the centre of
    // the position's or the design's rectangle; location units.
    zyn::PointT<float> GetPosition() const;
    // GetPosition moved by the image's placement and translation.
    zyn::PointT<float> GetCenter() const;
    // Whether a script's reference names this object: its name, its text id ("" when it has
    // none), "~" and its ExtractId, or, for a multi-position object, the base name of its
    // current layer. Letter case counts.
    bool MatchesScriptReference(const std::string & reference) const;

    // A found object takes no active effect.
    void SetActiveEffect(zyn::RefCounter * effect);
    zyn::RefCounter * GetActiveEffect() const { return m_pActiveEffect.Get(); }
    // Stops the advice of the kind that plays and, when show is set and a screen shows the
    // object, starts it anew on the screen. The game state's list is left alone. A stopped
    // advice lets its particles die out until the object's next advice starts, which ends it
    // at once: whatever advices are shown and stopped in turn, the object has one at most, not
    // one more dying out for each.
    void ShowAdvice(int kind, bool show);
    // Stops and releases the advice of the kind, growing the list to hold it.
    void StopAdvice(int kind);
    LocStoppableEffect * GetAdviceEffect(int kind) const;

    Location * GetLocation() const { return m_pLocation; }
    LocationInfoScreen * GetScreen() const { return m_pScreen.Get(); }
    const zyn::EventSourceT<LocObjectEventSink> & GetObjectEvents() const { return m_ObjectEvents; }
    ActionRemarks & GetActionRemarks() { return m_ActionRemarks; }
    const ActionRemarks & GetActionRemarks() const { return m_ActionRemarks; }
    LocMotion * GetMotion() const { return m_pMotion.Get(); }
    // Gives the object a motion when it has none; the settings call it for "Motion".
    LocMotion & MakeMotion();
    void ReleaseMotion();

private:
    void ReleaseEffectsLayer();

    Location * m_pLocation = nullptr;
    zyn::RefCounterPtr<LocLayer> m_pEffectsLayer;
    zyn::EventSourceT<LocObjectEventSink> m_ObjectEvents;
    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    ActionRemarks m_ActionRemarks;
    zyn::RefCounterPtr<LocMotion> m_pMotion;
    zyn::RefCounterPtr<zyn::RefCounter> m_pActiveEffect;
    // Takes the stopped advices that still die out off the screen.
    void EndStoppedAdvices();

    std::vector<zyn::RefCounterPtr<LocStoppableEffect>> m_AdviceEffects;
    std::vector<zyn::RefCounterPtr<LocStoppableEffect>> m_StoppedAdvices;
};

} // namespace TarnelCore
