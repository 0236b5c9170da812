#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocObjectFactory.h"
#include "game/locations/LocationEventSink.h"

#include <vector>

namespace TarnelCore {

class LocLayer;
class LocObjectEventSink;
class LocObjectOperation;
class LocWarningList;

// A Folder or Closeup layer of a location with the objects made from the object layers
// below it and its sub-folders, both in layer order. The tree is built once and never
// changes.
class LocFolder : public zyn::RefCounter {
public:
    using SubFolders = std::vector<zyn::RefCounterPtr<LocFolder>>;

    // Builds the whole folder tree of a location over its root layer. Each layer is first
    // offered as one more position to the multi-position objects built so far; layers that
    // become nothing are reported in warnings (which may be null). Exceptions of the factory
    // end the build.
    LocFolder(LocLayer & root, LocWarningList * warnings,
              const LocObjectFactory & factory = GameLocObjectFactory());

    // Forward: the objects in order, then each sub-folder. Reverse is exactly the forward
    // walk backwards, so the objects drawn last (topmost) come first.
    void Accept(LocObjectOperation & operation, bool reverse) const;
    void AddObjectsSink(LocObjectEventSink & sink) const;
    void RemoveObjectsSink(LocObjectEventSink & sink) const;

    // The last object of the level folders' forward walks that has the ExtractId, or null.
    static zyn::RefCounterPtr<LocObject> FindObjectByExtractId(const SubFolders & levelFolders, int extractId);

    LocLayer & GetLayer() const { return *m_pLayer; }
    const LocObjectList & GetObjects() const { return m_Objects; }
    const SubFolders & GetSubFolders() const { return m_SubFolders; }

private:
    explicit LocFolder(LocLayer & layer);

    void Build(const LocFolder & root, LocWarningList * warnings, const LocObjectFactory & factory);
    bool OfferPosition(LocLayer & layer) const;

    zyn::RefCounterPtr<LocLayer> m_pLayer;
    LocObjectList m_Objects;
    SubFolders m_SubFolders;
};

} // namespace TarnelCore
