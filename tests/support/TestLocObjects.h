#pragma once

#include "engine/tobjects/TObjectList.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocObjectFactory.h"
#include "game/locations/LocEffectList.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/LocationInfoScreen.h"

#include "support/GameDataFolder.h"

#include <string>
#include <vector>

namespace zyn::test {

// The game state of the tests' kind: existing and hidden are stored, and the search flags
// of a search object are there for every type.
class TestLocObjectState : public TarnelCore::LocSearchGameState {
public:
    using TarnelCore::LocSearchGameState::LocSearchGameState;

    void SetExisting(bool existing) override;
    bool IsExisting() const override { return m_Existing; }
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }

private:
    bool m_Existing = true;
    bool m_Hidden = false;
};

// A location object kind of the tests' own, until the game's kinds exist: it answers the
// object type of its layer's type and search and inventory objects have a text id. The
// pointer hits it inside its layer's rectangle; it is a background as far as dragging goes
// (drag enabled by its background state, never its image built).
class TestLocObject : public TarnelCore::LocBackground {
public:
    TestLocObject(TarnelCore::LocLayer & layer, TarnelCore::e_LocObjectType type);

    bool HitTest(const PointT<float> & point, TarnelCore::e_HitTestReason reason) const override;
    TarnelCore::e_LocObjectType GetObjectType() const override { return m_Type; }
    void Activate(TarnelCore::LocationInfoScreen & screen) override { LocObject::Activate(screen); }
    void Deactivate() override { LocObject::Deactivate(); }
    const TarnelCore::LocObjectGameState & GetGameState() const override { return m_State; }
    TarnelCore::LocObjectGameState & GetGameState() override { return m_State; }
    const std::string * GetTextId() const override;
    // The picture set, else, when building, "gfx/project/game/picturemasks/" + the location's
    // name + "/" + the design name.
    std::string GetThumbnailName(bool build) const override;

    using TarnelCore::LocObject::GetName;
    using TarnelCore::LocObject::GetTextId;
    void SetTextId(const std::string & textId) { m_TextId = textId; }
    void SetThumbnailName(const std::string & name) { m_Thumbnail = name; }
    TestLocObjectState & GetTestState() { return m_State; }
    void AddSubObject(TarnelCore::LocObject & object) { m_SubObjects.emplace_back(&object); }

    // The reasons of the hit tests asked so far.
    const std::vector<TarnelCore::e_HitTestReason> & GetHitReasons() const { return m_HitReasons; }

private:
    TarnelCore::LocLayer & GetLayer() const override;
    std::string GetTypeName() const override;
    void GetName(std::string & name, bool withPath) const override;
    RectT<float> GetRect() const override;
    int GetExtractId() const override;
    void SetExtractId(int extractId) override;
    void CollectSubObjects(std::vector<RefCounterPtr<TarnelCore::LocObject>> & objects) const override;
    void GetDesignParts(TarnelCore::LocObjectDesignParts & parts) const override;
    void Describe(std::string & text, TarnelCore::LocLayer & layer,
                  const TarnelCore::LocAttributeList & attributes) const override;

    TarnelCore::e_LocObjectType m_Type;
    std::string m_TextId;
    std::string m_Thumbnail;
    RefCounterPtr<TarnelCore::LocLayer> m_Layer;
    TestLocObjectState m_State;
    std::vector<RefCounterPtr<TarnelCore::LocObject>> m_SubObjects;
    mutable std::vector<TarnelCore::e_HitTestReason> m_HitReasons;
};

// Makes a TestLocObject for every object layer type, the object type chosen as the game's
// kinds will choose it; nothing for Drag, Drop and GhostPortal. "MultiPosition" search and
// inventory layers make the game's own kinds, which gather the later positions, and passage
// layers the game's passages.
class TestLocObjectFactory : public TarnelCore::LocObjectFactory {
public:
    RefCounterPtr<TarnelCore::LocObject> CreateLocObject(TarnelCore::LocLayer & layer,
                                                         TarnelCore::LocWarningList * warnings) const override;

    // Animation layers make the game's animation objects too.
    bool gameAnimations = false;
};

// An effect that lasts until the test ends it.
class TestLocEffect : public TarnelCore::LocStoppableEffect {
public:
    bool IsOver() const override { return m_Over; }
    void Stop() override { ++stops; }
    void OnMakerStopped() override
    {
        if (!m_Over) {
            Finish();
        }
    }
    // Over, then the end event.
    void Finish();

    int stops = 0;

private:
    bool m_Over = false;
};

// A location screen for the tests over a window-sized world: its activation flag is set by
// the test, it makes the vanish effect the test gives it (none by default) and an advice
// effect for every advice asked, offers the effect objects the test loads, and counts the
// mouse-over updates.
class TestLocationScreen : public TarnelCore::LocationInfoScreen {
public:
    // Writes the screen's description into data first.
    TestLocationScreen(GameDataFolder & data, GameContext & context);

    using TarnelCore::LocationInfoScreen::SetActivationAllowed;
    void GetEffectObjects(RefCounterPtr<TObjectList> & out) const override { out = effectObjects; }
    TarnelCore::LocEffectList & GetEffects() const override { return *m_Effects; }
    RefCounterPtr<TarnelCore::LocEffect> CreateVanishEffect(TarnelCore::LocObject & object, bool special,
                                                            const std::string & burstName) override;
    RefCounterPtr<TarnelCore::LocStoppableEffect> CreateAdviceEffect(TarnelCore::LocObject & object,
                                                                     int adviceKind) override;
    void UpdateMouseOver() override { ++mouseOverUpdates; }

    // The objects of a described "Effects" section (none by default).
    void LoadEffectObjects(const std::string & path);

    RefCounterPtr<TestLocEffect> vanishEffect;
    RefCounterPtr<TObjectList> effectObjects;
    // "name:kind" per advice effect made; "name special" per vanish asked.
    std::vector<std::string> requests;
    int mouseOverUpdates = 0;

private:
    RefCounterPtr<TarnelCore::LocEffectList> m_Effects;
};

} // namespace zyn::test
