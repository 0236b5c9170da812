#pragma once

#include "engine/graphics/renderer/DrawModes.h"
#include "engine/runtime/Color.h"
#include "game/locations/LocationEventSink.h"
#include "game/search/HOCollectorEventSink.h"
#include "game/ui/GameCheat.h"

#include <map>

namespace TarnelCore {

class HOCollector;
class LocObject;

// The cheat "grind": every object that the running task still asks for stands out, tinted
// with "GrindHighlightColor", enlarged by "GrindZoom" and drawn above the scene, until the
// task finishes or the location loop ends. Found objects get their look back one by one.
class GameCheatGrind : public GameCheat, public LocationEventSink, public HOCollectorEventSink {
public:
    explicit GameCheatGrind(HOCollector & collector);
    ~GameCheatGrind() override;
    GameCheatGrind(const GameCheatGrind &) = delete;
    GameCheatGrind & operator=(const GameCheatGrind &) = delete;

    std::string GetName() const override { return "grind"; }
    bool IsActive() const override { return !m_Highlighted.empty(); }
    void Start() override { Highlight(true); }
    void Stop() override { Unhighlight(false); }

    // Adds the active objects that are not highlighted yet; with none at all, a signalling
    // call reports the cheat stopped.
    void Highlight(bool signal);
    // Every object gets its look back; the cheat lets go of the collector and its location
    // and stays inert from now on.
    void Unhighlight(bool signal);

    void OnEndLocationLoop(Location & location) override;
    void OnObjectFound(Location & location, LocObject & object) override;
    void OnSearchItemActivated(HOCollector & collector, int item) override;
    void OnTaskFinished(HOCollector & collector) override;

private:
    struct SavedLook {
        zyn::Color color;
        zyn::e_EnvColorMode colorMode = zyn::e_EnvColorMode::Multiply;
        float scalingX = 1.0f;
        float scalingY = 1.0f;
        float alpha = 1.0f;
        // The render layer that the object had: given back in place of the layer the cheat
        // drew it on.
        int renderLayer = 2;
    };
    using Highlighted = std::map<zyn::RefCounterPtr<LocObject>, SavedLook>;

    void HighlightObject(LocObject & object);
    // Looks given back, sinks removed, the collector let go.
    void GiveBack();
    static void Restore(LocObject & object, const SavedLook & look);

    zyn::RefCounterPtr<HOCollector> m_pCollector;
    Highlighted m_Highlighted;
    zyn::Color m_HighlightColor;
    float m_Zoom;
};

} // namespace TarnelCore
