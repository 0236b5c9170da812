/*
 * Builds a location's folder tree by walking each layer's children once. A folder or close-up
 * layer becomes a sub-folder that is built at once, an object layer becomes an object made by the
 * factory, and any other layer is reported. Before that, each layer is offered to the
 * multi-position objects of the whole tree built so far, so a layer that one of them takes becomes
 * a position rather than an object. Walks and sink registration go through visitors over that
 * tree.
 */
#include "game/locations/LocFolder.h"

#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectOperation.h"
#include "game/locations/LocWarningList.h"

namespace TarnelCore {
namespace {

class SinkOperation : public LocObjectOperation {
public:
    // add chooses between attaching and detaching the one sink on every visited object.
    SinkOperation(LocObjectEventSink & sink, bool add) : m_Sink(sink), m_Add(add) {}

    void Visit(LocObject & object) override
    {
        if (m_Add) {
            object.GetObjectEvents().AddSink(m_Sink);
        } else {
            object.GetObjectEvents().RemoveSink(m_Sink);
        }
    }

private:
    LocObjectEventSink & m_Sink;
    bool m_Add;
};

} // namespace

LocFolder::LocFolder(LocLayer & root, LocWarningList * warnings, const LocObjectFactory & factory) : m_pLayer(&root)
{
    Build(*this, warnings, factory);
}

LocFolder::LocFolder(LocLayer & layer) : m_pLayer(&layer)
{
}

void LocFolder::Build(const LocFolder & root, LocWarningList * warnings, const LocObjectFactory & factory)
{
    for (const auto & layer : m_pLayer->GetChildren()) {
        // root is the top folder, so the offer reaches objects in every folder built so far,
        // including earlier siblings and their sub-folders.
        if (root.OfferPosition(*layer)) {
            continue;
        }
        const int type = layer->GetType();
        if (type == LocLayerFolder || type == LocLayerCloseup) {
            zyn::RefCounterPtr<LocFolder> folder = new LocFolder(*layer);
            m_SubFolders.push_back(folder);
            // The sub-folder joins the list before it is built, so its own objects already take
            // offers for its deeper layers.
            folder->Build(root, warnings, factory);
        } else if (IsLocObjectLayerType(type)) {
            zyn::RefCounterPtr<LocObject> object = factory.CreateLocObject(*layer, warnings);
            // When the factory returns null, nothing is kept and no warning is added here.
            if (object) {
                m_Objects.push_back(object);
            }
        } else if (warnings) {
            warnings->AddWarning(*layer, "Layer is ignored.");
        }
    }
}

bool LocFolder::OfferPosition(LocLayer & layer) const
{
    for (const auto & object : m_Objects) {
        LocObjectMultiPos * multiPos = object->GetMultiPos();
        // The first object that accepts the layer takes it; objects of this folder are asked
        // before those of its sub-folders.
        if (multiPos && multiPos->AddPosition(layer)) {
            return true;
        }
    }
    for (const auto & folder : m_SubFolders) {
        if (folder->OfferPosition(layer)) {
            return true;
        }
    }
    return false;
}

void LocFolder::Accept(LocObjectOperation & operation, bool reverse) const
{
    if (!reverse) {
        for (const auto & object : m_Objects) {
            operation.Visit(*object);
        }
        for (const auto & folder : m_SubFolders) {
            folder->Accept(operation, false);
        }
        return;
    }
    for (auto folder = m_SubFolders.rbegin(); folder != m_SubFolders.rend(); ++folder) {
        (*folder)->Accept(operation, true);
    }
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object) {
        operation.Visit(**object);
    }
}

void LocFolder::AddObjectsSink(LocObjectEventSink & sink) const
{
    SinkOperation operation(sink, true);
    Accept(operation, false);
}

void LocFolder::RemoveObjectsSink(LocObjectEventSink & sink) const
{
    SinkOperation operation(sink, false);
    Accept(operation, false);
}

zyn::RefCounterPtr<LocObject> LocFolder::FindObjectByExtractId(const SubFolders & levelFolders, int extractId)
{
    LocFindObjectByExtractIdOperation operation(extractId);
    // Every level folder walks into the same visitor, so a hit in a later folder replaces a hit in
    // an earlier one.
    for (const auto & folder : levelFolders) {
        folder->Accept(operation, false);
    }
    return operation.GetObject();
}

} // namespace TarnelCore
