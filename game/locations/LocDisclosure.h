#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocEffect.h"
#include "game/locations/LocationEventSink.h"

#include <map>
#include <string>
#include <vector>

namespace TarnelCore {

class LocLayer;
class LocObjectFadeEffect;

// A part of a location that scripts make openable: a named group of objects shown while it
// is open and hidden while it is closed, with an opener (shown while closed; a click opens)
// and a closer (a click closes). A close-up switches its objects at once and also closes on
// a click beside it; a movable piece and a cover fade them and close only through the closer
// or a script. Clicks are ignored while a fade of the last change runs. Objects are named by
// script references and looked up whenever needed; a reference that names nothing is
// skipped.
class LocDisclosure : public zyn::RefCounter, public LocEffectEventSink {
public:
    enum e_Kind : int {
        Closeup = 0,
        Movable = 1,
        Cover = 2,
    };

    // Hears the location's clicks for its disclosure.
    class LocationSink : public LocationEventSink {
    public:
        explicit LocationSink(LocDisclosure & owner) : m_Owner(owner) {}

        void OnLocationClicked(Location & location, bool nothingHit) override;
        void OnObjectClicked(Location & location, ObjectClickInfo * info) override;

    private:
        LocDisclosure & m_Owner;
    };

    // Closed, with every list empty; listens to the location from now on.
    LocDisclosure(Location & location, const std::string & name, int kind);
    ~LocDisclosure() override;
    LocDisclosure(const LocDisclosure &) = delete;
    LocDisclosure & operator=(const LocDisclosure &) = delete;

    // Shows the objects and the opener as the open flag wants them: at once when immediate
    // or for a close-up, else through fades. The closer is left alone.
    void ApplyState(bool immediate);
    // A change of the flag applies the state and tells the location's sinks.
    void SetOpen(bool open);
    bool IsOpen() const { return m_Open; }
    // "name=value" pieces separated by ","; a piece without exactly one "=" is ignored. Blanks
    // are kept, earlier values of a name are overwritten and other names stay.
    void SetParameters(const std::string & text);
    // "" when the name has no value.
    std::string GetParameter(const std::string & name) const;
    // For a close-up: the design layer of its first object, when that reference names one.
    LocLayer * GetShadeLayer() const;
    // Moves the objects horizontally so that the object named by "center_master" stands at
    // the horizontal centre of the location's screen.
    void CenterOnMaster();

    Location & GetLocation() const { return m_Location; }
    int GetKind() const { return m_Kind; }
    const std::string & GetName() const { return m_Name; }
    std::vector<std::string> & GetObjects() { return m_Objects; }
    // The object names from a list separated by ",", blanks kept.
    void SetObjectList(const std::string & list) { m_Objects = SplitKeepingBlanks(list, ','); }
    // Splits at every separator; blanks stay, so that names and values are taken as written.
    static std::vector<std::string> SplitKeepingBlanks(const std::string & text, char separator);
    const std::vector<std::string> & GetObjects() const { return m_Objects; }
    const std::string & GetOpener() const { return m_Opener; }
    void SetOpener(const std::string & opener) { m_Opener = opener; }
    const std::string & GetCloser() const { return m_Closer; }
    void SetCloser(const std::string & closer) { m_Closer = closer; }
    bool IsFading() const { return !m_Fades.empty(); }

    void OnEffectOver(LocEffect & effect) override;

private:
    void DropFades();
    // Alpha 1 or 0 at once, or a fade towards it.
    void ShowObject(const std::string & reference, bool show, bool immediate);
    void OnClicked(ObjectClickInfo & info);
    bool IsObjectReference(const std::string & name) const;

    Location & m_Location;
    int m_Kind;
    std::string m_Name;
    std::vector<std::string> m_Objects;
    std::string m_Opener;
    std::string m_Closer;
    bool m_Open = false;
    std::vector<zyn::RefCounterPtr<LocObjectFadeEffect>> m_Fades;
    std::map<std::string, std::string> m_Parameters;
    LocationSink m_LocationSink;
};

} // namespace TarnelCore
