/*
 * Joins a multi-position object, the search settings and the search game state into one search
 * object. Each of the two settings and state bases gets the object as its LocObject owner.
 * Existence and hiding are kept in the multi-position storage rather than in the game state's own
 * flags. Reset, Save and Load first do the game state's work, then draw or store the selected
 * position.
 */
#include "game/locations/LocSearch.h"

#include "game/locations/LocLayer.h"
#include "game/locations/LocMultiPosMemberImpl.h"
#include "game/locations/Location.h"

namespace TarnelCore {

LocSearch::LocSearch(LocLayer & layer)
    : LocMultiPosObject(layer, std::make_unique<LocMultiPosMemberImplFactory>(true, nullptr)),
      LocSearchSettings(static_cast<LocObject &>(*this), layer.GetType()),
      LocSearchGameState(static_cast<LocObject &>(*this))
{
    SetClickSite(true);
}

LocSearch::~LocSearch() = default;

bool LocSearch::GetCursorName(std::string & cursor, bool filtered) const
{
    if (filtered && IsActive()) {
        cursor.clear();
        return true;
    }
    return LocMultiPosObject::GetCursorName(cursor, filtered);
}

std::string LocSearch::GetThumbnailName(bool build) const
{
    const std::string & thumbnail = GetThumbnailImage();
    // With build off, an empty thumbnail comes back as "" unchanged.
    if (!thumbnail.empty() || !build) {
        return thumbnail;
    }
    const Location * location = GetLocation();
    std::string name;
    GetDesign().GetName(name, false);
    // For location "attic" and design name "vase" this gives
    // "gfx/project/game/picturemasks/attic/vase"; with no location the result is
    // "gfx/project/game/picturemasks/vase".
    return "gfx/project/game/picturemasks/" + (location ? location->GetName() + "/" : std::string()) + name;
}

void LocSearch::SetExisting(bool existing)
{
    // The stored value is set first, because IsExisting reads that value.
    StoreExisting(existing);
    LocSearchGameState::SetExisting(existing);
}

void LocSearch::SetHidden(bool hidden)
{
    // Only the stored flag changes; IsHidden reads it back from there.
    StoreHidden(hidden);
}

void LocSearch::Reset()
{
    LocSearchGameState::Reset();
    // A new position is drawn only after the state has been reset.
    DrawPosition();
}

void LocSearch::Save(zyn::XmlNode & node) const
{
    LocSearchGameState::Save(node);
    // The selected position goes into the same node as the state's keys.
    SaveSelection(node);
}

void LocSearch::Load(const zyn::XmlNode & node)
{
    LocSearchGameState::Load(node);
    LoadSelection(node);
}

} // namespace TarnelCore
