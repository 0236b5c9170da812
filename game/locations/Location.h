#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocObjectEventSink.h"
#include "game/locations/LocObjectFactory.h"
#include "game/locations/LocationEnums.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/LocationGameState.h"
#include "game/locations/LocationInfoScreen.h"

#include <memory>
#include <string>

namespace zyn {
struct GestureEvent;
class XmlNode;
} // namespace zyn

namespace TarnelCore {

class LocBackground;
class LocLayer;
class LocObjectOperation;
class LocVocabulary;
class LocWarningList;
class LocationParticles;
class LocationSettings;

// One scene of the game: the layers of its description, the objects built from them with
// their settings, and the screen that shows it while it is played. It turns the player's
// clicks, drops and cancelled drags into location events and relays what its objects
// report, to every LocationEventSink in registration order.
class Location : public zyn::RefCounter,
                 public zyn::EventSourceT<LocationEventSink>,
                 public LocObjectEventSink {
public:
    // Builds the location whole: description, settings, side stripes, folders and objects
    // (made by factory), object settings, and binds the objects. Throws the description
    // loader's and the factory's exceptions; no location is made then.
    Location(const std::string & name, LocVocabulary & vocabulary,
             const LocObjectFactory & factory = GameLocObjectFactory());
    ~Location() override;
    Location(const Location &) = delete;
    Location & operator=(const Location &) = delete;

    // Reads the description "xml/locations/NAME" (required) merged with its "_ext" twin
    // (optional) into the root layer. Throws the resource loader's not-found exception for a
    // missing description, "Not a valid location description file." for one without a
    // "Group", and the layer reader's exceptions. The description's "ExtractWarnings" go to
    // warnings when it is given.
    static zyn::RefCounterPtr<LocLayer> LoadDescription(const std::string & name, LocWarningList * warnings);
    static void ReadExtractWarnings(const zyn::XmlNode & description, LocWarningList & warnings);
    // Gives the root layer the packed-graphics keys of the location's packed source 0, when
    // its quads document exists.
    static void LoadPackedQuads(const std::string & name, LocLayer & root);
    // Appends the folder's objects, then those of its Closeup sub-folders (recursively);
    // Folder sub-folders are not entered.
    static void CollectFolderObjects(const LocFolder & folder, LocObjectList & objects);

    const std::string & GetName() const { return m_Name; }
    // "Loc_" + the name: the location's element in the saved game.
    std::string GetSaveKey() const { return "Loc_" + m_Name; }

    // Binds the objects to the screen that shows the location; objects report to the
    // sub-range "Objects Progress" (0 to 0.95), the particles to "Particles Progress".
    void AttachScreen(LocationInfoScreen & screen, zyn::ProgressInfo progress);
    void DetachScreen();

    // The objects under point or previousPoint (window points), topmost first. Found objects
    // and those below the hit-test bound layer are left out; false without a screen.
    bool HitTest(const zyn::PointT<int> & point, const zyn::PointT<int> & previousPoint, LocObjectList & results,
                 e_HitTestReason reason) const;
    // The objects on which the dragged background would be dropped at point: those hit at
    // the point, or anywhere the dragged object covers them.
    bool HitTestDrag(const zyn::PointT<int> & point, const LocBackground & dragged, LocObjectList & results) const;

    // The press on the hit objects; answers the background that may be dragged, or null.
    zyn::RefCounterPtr<LocObject> ClickDown(const LocObjectList & objects);
    // The click proper; answers the search object found or the passage entered, else null.
    zyn::RefCounterPtr<LocObject> ClickUp(const LocObjectList & objects, const zyn::PointT<int> & point);
    // A swipe over the objects under its start; answers whether a sink handled it.
    bool SwipeObjects(const zyn::GestureEvent & gesture);
    // A swipe towards the passage of the gesture's direction nearest to where it ended,
    // preferring one that can be entered; answers whether it was entered.
    bool SwipeToPassage(const zyn::GestureEvent & gesture);
    // Asks the sinks to combine the dragged object with what lies under point; the result of
    // the last sink that set it, CombineWrong when none did.
    e_CombineResult DropObject(const zyn::PointT<int> & point, const LocBackground & dragged);
    void CancelDrag(const LocBackground & dragged);
    // The cursor of the hit objects, walked from the last to the first; during a search the
    // first search object with a cursor wins. object and tooltip may be null.
    bool GetHoverCursor(std::string & cursor, zyn::RefCounterPtr<LocObject> * object, const LocObjectList & hitObjects,
                        std::string * tooltip) const;

    // Offers the condition to the animation objects once for every object of the list.
    void StartAnimations(const LocObjectList & objects, e_AnimationStartCondition condition);
    // Offers the start of the location's loop to every animation object, and starts the
    // OnEnter motions of the other objects.
    void StartOnEnterAnimations();

    // Walks every object of the level folders; reverse walks them topmost first.
    void Accept(LocObjectOperation & operation, bool reverse) const;

    LocLayer & GetRootLayer() const { return *m_pRootLayer; }
    const LocFolder::SubFolders & GetLevelFolders() const { return m_LevelFolders; }
    LocVocabulary & GetVocabulary() const { return *m_pVocabulary; }
    LocWarningList & GetWarnings() const { return *m_pWarnings; }
    LocationInfoScreen * GetScreen() const { return m_pScreen.Get(); }
    LocLayer * GetHitTestBoundLayer() const { return m_pHitTestBoundLayer; }
    // Hit tests stop below this layer; null lets them reach every layer.
    void SetHitTestBoundLayer(LocLayer * layer) { m_pHitTestBoundLayer = layer; }
    LocationSettings & GetSettings() const { return *m_pSettings; }
    LocationGameState & GetGameState() { return m_GameState; }
    const LocationGameState & GetGameState() const { return m_GameState; }
    LocationParticles & GetParticles() const { return *m_pParticles; }
    // While off, found, vanished and passage reports of the objects are not relayed.
    bool AreEventsEnabled() const { return m_EventsEnabled; }
    void SetEventsEnabled(bool enabled) { m_EventsEnabled = enabled; }
    bool IsZoomEnabled() const { return m_ZoomEnabled; }
    // Every object of every level folder and, before each, the sub-objects it lists.
    LocObjectList CollectObjectsWithSubObjects() const;

    // The relay of the objects' reports.
    void OnObjectFound(LocObject & object) override;
    void OnObjectVanished(LocObject & object) override;
    void OnAnimationOver(LocAnimationCase & animationCase) override;
    void OnMotionOver(LocObject & object) override;
    void OnPassageClicked(LocObject & passage, const zyn::PointT<float> & point) override;
    void OnObjectChanged(LocObject & object) override;

private:
    void CreateSideStripes();
    void CreateFolders(const LocObjectFactory & factory);
    // Mistakes of the description that would only show as objects missing from the game.
    void WarnOfObjectsOutsideLevels(const LocFolder & root) const;
    void WarnOfSharedExtractIds() const;
    void LoadSettings();
    void InitializeObjects();
    void ReleaseObjects();
    zyn::PointT<float> WindowToWorld(const zyn::PointT<int> & point) const;
    zyn::RefCounterPtr<LocObject> FindClickableSearchObject(const LocObjectList & objects) const;
    zyn::RefCounterPtr<LocObject> EnterPassage(const LocObjectList & objects, const zyn::PointT<int> & point);

    std::string m_Name;
    zyn::RefCounterPtr<LocLayer> m_pRootLayer;
    LocFolder::SubFolders m_LevelFolders;
    zyn::RefCounterPtr<LocVocabulary> m_pVocabulary;
    zyn::RefCounterPtr<LocWarningList> m_pWarnings;
    zyn::ScreenRefCounterPtr<LocationInfoScreen> m_pScreen;
    LocLayer * m_pHitTestBoundLayer = nullptr;
    zyn::RefCounterPtr<LocationSettings> m_pSettings;
    LocationGameState m_GameState;
    std::unique_ptr<LocationParticles> m_pParticles;
    bool m_EventsEnabled = false;
    bool m_ZoomEnabled = true;
};

} // namespace TarnelCore
