#pragma once

#include "game/locations/LocMultiPosObject.h"
#include "game/locations/LocSearchGameState.h"
#include "game/locations/LocSearchSettings.h"

#include <string>

namespace TarnelCore {

// A hidden object that the player looks for: it carries the text key of the word list
// ("TextId"), the picture of the picture list and the search flags, and is found by a click
// while it is active. It stands at one of its positions, whose pictures have hit masks.
class LocSearch : public LocMultiPosObject, public LocSearchSettings, public LocSearchGameState {
public:
    explicit LocSearch(LocLayer & layer);
    ~LocSearch() override;

    using LocObject::GetName;
    using LocObject::GetTextId;

    // While the object is active, the filtered name is empty and answers true: the search
    // keeps its own cursor over it.
    bool GetCursorName(std::string & cursor, bool filtered) const override;
    e_LocObjectType GetObjectType() const override { return LocObjectSearch; }
    const LocObjectSettings & GetSettings() const override { return *this; }
    LocObjectSettings & GetSettings() override { return *this; }
    const LocObjectGameState & GetGameState() const override { return *this; }
    LocObjectGameState & GetGameState() override { return *this; }
    const std::string * GetTextId() const override { return &m_TextId; }
    // The "ThumbnailImage" when set; else, when build is set, "gfx/project/game/picturemasks/",
    // the location's name and "/" while attached, and the design name; else "".
    std::string GetThumbnailName(bool build) const override;

    const LocSearchSettings & GetSearchSettings() const { return *this; }
    LocSearchSettings & GetSearchSettings() { return *this; }
    const LocSearchGameState & GetSearchGameState() const { return *this; }
    LocSearchGameState & GetSearchGameState() { return *this; }

    void SetExisting(bool existing) override;
    bool IsExisting() const override { return IsStoredExisting(); }
    void SetHidden(bool hidden) override;
    bool IsHidden() const override { return IsStoredHidden(); }
    // Also draws a new position.
    void Reset() override;
    // Also writes the selected position.
    void Save(zyn::XmlNode & node) const override;
    void Load(const zyn::XmlNode & node) override;

protected:
    std::string GetTypeName() const override { return "search"; }

private:
    std::string m_TextId;
};

} // namespace TarnelCore
