#pragma once

#include "engine/graphics/renderer/SnapShoter.h"
#include "engine/screens/Gesture.h"
#include "engine/runtime/ScriptWorkAccount.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "game/locations/CheatToolState.h"
#include "game/locations/FrameRateAverage.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/LocationInfoScreen.h"
#include "game/locations/screen/LocationScreenEventSink.h"
#include "game/locations/LocationNightDrawer.h"
#include "game/locations/LocationShadeDrawer.h"
#include "game/locations/screen/LocationSound.h"

#include <array>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace zyn {
class SwipeGesture;
}

namespace TarnelCore {

class LocDisclosureShade;
class LocEffectList;
class Location;
class LocationScreenDragSentry;

// The screen of "project/Screens/Location" that shows one location for as long as it is
// played. It turns the pointer's presses, releases, moves and swipes into the location's
// click, hover and swipe entry points, draws the location's level folders in render layer
// type order with the running effects, and keeps the view inside the location. Named
// blocks stop the player's input ("fade", "script", "wait") or hand scrolling ("scroll",
// "zoom", "disclosure"); each set allows its action while it is empty. The screen can be
// activated only while the location's loop runs, and every loop begins with the location's
// ambience.
class LocationScreen : public LocationInfoScreen,
                       public zyn::SnapShotObject,
                       public LocationEventSink,
                       public zyn::GestureEventSink {
public:
    // Builds the screen over the location's dimensions and shows the location on it.
    // gameState may be null. Throws when the screen description is missing or an object
    // cannot be shown; the location is then left without a screen.
    static zyn::ScreenRefCounterPtr<LocationScreen> Create(zyn::GameContext & context, Location & location,
                                                           zyn::ProgressInfo progress, CheatToolState * gameState);
    ~LocationScreen() override;

    // Deactivation always; activation only while the location's loop runs.
    void SetActive(bool active) override;
    // Nothing: the screen holds nothing of the language, and a screen rebuilt from the
    // description alone would show no location in its place.
    void Recreate(zyn::ProgressInfo /*progress*/) override {}
    void CalcScene() override;
    void RenderScene() override;

    bool IsScrollEnabled() const override { return m_ScrollBlocks.empty(); }
    bool IsZoomEnabled() const override;

    void GetEffectObjects(zyn::RefCounterPtr<zyn::TObjectList> & out) const override;
    LocEffectList & GetEffects() const override { return *m_pEffects; }
    zyn::RefCounterPtr<LocEffect> CreateVanishEffect(LocObject & object, bool withTrail,
                                                    const std::string & burstName) override;
    zyn::RefCounterPtr<LocStoppableEffect> CreateAdviceEffect(LocObject & object, int adviceKind) override;
    void UpdateMouseOver() override;

    // Ends the link to the location before the screen is dropped: the objects leave the
    // screen and the effects stop.
    void DetachLocation();
    void SetInputBlocked(bool block, const std::string & name);
    void SetScrollAllowed(bool allow, const std::string & name);
    bool IsInputBlocked() const { return !m_InputBlocks.empty(); }
    bool IsScrollBlocked(const std::string & name) const { return m_ScrollBlocks.count(name) != 0; }

    // Shades the location in a slot (0 to 2), on the layer's pass of the render layer type:
    // without a layer the slot keeps the one it has, else takes the root layer. The colour
    // fades there over fadeTime seconds; 0 or less sets it at once.
    void SetShade(LocLayer * layer, int slot, const zyn::Color & color, float fadeTime, int renderLayer);
    const LocationShadeDrawer & GetShade(int slot) const { return *m_ShadeSlots.at(slot); }
    LocationNightDrawer & GetNightDrawer() const { return *m_pNightDrawer; }

    // The frame rate of the frames calculated while the screen was shown and active.
    const FrameRateAverage & GetFrameRate() const { return m_FrameRate; }
    // The description's "LowFrameRateThreshold" (frames per second, default 15) and
    // "LowFrameRateMinTime" (seconds, default 30).
    float GetLowFrameRateThreshold() const { return m_LowFrameRateThreshold; }
    float GetLowFrameRateMinTime() const { return m_LowFrameRateMinTime; }
    // Measured for at least the minimum time, at or below the threshold.
    bool IsFrameRateLow() const;

    // True when the object's centre lies 50 units or more inside the screen on every side;
    // else scrolls toward it and answers false.
    bool EnsureObjectVisible(const LocObject & object, int speedMode, float customSpeed);
    // Zooms about the object's centre, which keeps its place in the window.
    void ZoomToObject(const LocObject & object, float zoom, int speedMode, float customSpeed);

    // Every level folder draws the type and then the effects draw it; the layer type draws
    // ParallaxLevelTop of its level right after it.
    void RenderLayerType(int renderLayer);

    // The pointer's entry points, at window points; hitZ is what the engine's hit test found
    // above the location there (nothing: all zero).
    void PressAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ);
    void ReleaseAt(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ);
    void UpdateHover(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ);

    // Hand scrolling of a zoomed-in view: the view follows the pointer from the press
    // until the bounds stop it; a quick release lets it glide on horizontally, and a view
    // left outside its bounds returns into them.
    void DragMove(const zyn::PointT<int> & point, const zyn::ObjectZPosition & hitZ);
    // Ends a drag scroll; a release right after a move starts the glide.
    void EndDragScroll();
    void KineticStep(float frameTime);
    void BackScroll(float frameTime);
    bool IsDragScrollActive() const { return m_DragScrollActive; }
    bool IsKineticActive() const { return m_KineticActive; }

    Location & GetLocation() const { return *m_pLocation; }
    const zyn::EventSourceT<LocationScreenEventSink> & GetScreenEvents() const { return m_ScreenEvents; }
    const std::string & GetObjectCursor() const { return m_ObjectCursor; }
    // The advice kind's T-object name in the "Effects" section.
    const std::string & GetAdviceEffectName(int adviceKind) const;
    // Set while a location object is carried by the pointer: the screen's own presses,
    // releases and scrolling wait.
    bool IsObjectDragging() const { return m_pDragSentry != nullptr; }
    // The running drag, null when none; the sentry sets and clears it.
    void SetDragSentry(LocationScreenDragSentry * sentry) { m_pDragSentry = sentry; }

    void OnMouseButtonDown(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnMouseButtonUp(zyn::MouseInput & input, const zyn::MouseInputButtonEvent & event) override;
    void OnMouseMove(zyn::MouseInput & input, const zyn::MouseHitTestInfo & info) override;
    void OnMouseLeave(zyn::MouseInput & input) override;
    void OnTouchesBegan(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesEnded(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;
    void OnTouchesMoved(zyn::TouchInput & input, const std::vector<zyn::TouchInfo> & touches) override;

    // The view, and the level folders' layers under it.
    const zyn::WorldView & GetSnapShotView() override;
    void RenderSnapShot() override;

    void OnBeginLocationLoop(Location & location) override;
    void OnEndLocationLoop(Location & location) override;

    void OnGesture(zyn::Gesture & gesture, const zyn::GestureEvent & event) override;

protected:
    void OnScrollStarted() override;
    void OnScrollFinished() override;
    void OnZoomStarted() override;
    void OnZoomFinished() override;

private:
    LocationScreen(zyn::GameContext & context, Location & location, CheatToolState * gameState);

    bool IsCheatToolActive() const { return m_pGameState && m_pGameState->IsCheatToolActive(); }
    void AddScrollBlock(const std::string & name);
    void RemoveScrollBlock(const std::string & name);
    void LoadEffectObjects();
    void RequestCursor(const std::string & name) const;
    void Click(const zyn::PointT<int> & point);
    // The press's objects: a drag-enabled background starts a drag. True when an object
    // took the press.
    bool PressObject(const zyn::PointT<int> & point, const LocObjectList & hits);
    // A zoom animation, a right-button zoom or a pinch.
    bool IsZoomGestureRunning() const;
    bool StartDragScroll(const zyn::PointT<int> & point, float now);
    void FollowPointer(const zyn::PointT<int> & point);
    void UpdateDragVelocity(const zyn::PointT<int> & point, float now);
    void StartKinetic();
    // Forgets the press's drag scroll without any glide.
    void ForgetDragScroll();
    void ReadKineticSettings();

    zyn::RefCounterPtr<Location> m_pLocation;
    zyn::RefCounterPtr<CheatToolState> m_pGameState;
    std::set<std::string> m_ScrollBlocks;
    std::set<std::string> m_InputBlocks;
    std::string m_ObjectCursor;
    // The script whose call gave the hovered object its cursor, if the cursor is that one.
    zyn::ScriptWorkAccount m_ObjectCursorMaker;
    std::map<int, std::string> m_AdviceEffectMapping;
    zyn::RefCounterPtr<zyn::TObjectList> m_pEffectObjects;
    zyn::RefCounterPtr<LocEffectList> m_pEffects;
    zyn::RefCounterPtr<zyn::SwipeGesture> m_pSwipeGesture;
    zyn::EventSourceT<LocationScreenEventSink> m_ScreenEvents;
    std::unique_ptr<LocationSound> m_pSound;
    std::unique_ptr<LocationNightDrawer> m_pNightDrawer;
    std::array<std::unique_ptr<LocationShadeDrawer>, 3> m_ShadeSlots;
    std::unique_ptr<LocDisclosureShade> m_pDisclosureShade;
    bool m_Pressed = false;
    zyn::PointT<int> m_PressPoint = zyn::PointT<int>(-1, -1);
    LocationScreenDragSentry * m_pDragSentry = nullptr;
    // The press from which a drag scroll may start, (-1, -1) when none.
    zyn::PointT<int> m_DragAnchor = zyn::PointT<int>(-1, -1);
    bool m_DragScrollActive = false;
    // Where and when the current direction of the drag began, window pixels and seconds.
    zyn::PointT<int> m_DragStartPoint;
    float m_DragStartTime = 0.0f;
    zyn::PointT<int> m_LastPoint;
    float m_LastMoveTime = 0.0f;
    zyn::PointT<float> m_StartCenter;
    // Units per second while dragging; a unit direction while gliding.
    zyn::PointT<float> m_Velocity;
    bool m_KineticActive = false;
    bool m_PressStoppedKinetic = false;
    float m_KineticSpeed = 0.0f;
    bool m_KineticEnabled = true;
    float m_KineticStartMaxDelay = 0.2f;
    float m_KineticDeceleration = 6000.0f;
    float m_KineticSpeedDivider = 1.0f;
    float m_BackScrollSpeed = 200.0f;
    FrameRateAverage m_FrameRate;
    float m_LowFrameRateThreshold = 15.0f;
    float m_LowFrameRateMinTime = 30.0f;
};

} // namespace TarnelCore
