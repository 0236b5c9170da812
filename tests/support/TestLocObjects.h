#pragma once

#include "game/locations/LocObject.h"
#include "game/locations/LocObjectFactory.h"

#include <string>
#include <vector>

namespace zyn::test {

// A location object kind of the tests' own, until the game's kinds exist: it answers the
// object type of its layer's type, search and inventory objects have a text id, and a
// "MultiPosition" layer takes later layers of the same type and base name as positions.
class TestLocObject : public TarnelCore::LocObject,
                      private TarnelCore::LocObjectDesign,
                      private TarnelCore::LocObjectMultiPos {
public:
    TestLocObject(TarnelCore::LocLayer & layer, TarnelCore::e_LocObjectType type);

    TarnelCore::e_LocObjectType GetObjectType() const override { return m_Type; }
    const TarnelCore::LocObjectDesign & GetDesign() const override { return *this; }
    const std::string * GetTextId() const override;
    TarnelCore::LocObjectMultiPos * GetMultiPos() const override;

    void SetTextId(const std::string & textId) { m_TextId = textId; }
    // The object's own layer first.
    const std::vector<RefCounterPtr<TarnelCore::LocLayer>> & GetPositions() const { return m_Positions; }

private:
    TarnelCore::LocLayer & GetLayer() const override { return *m_Positions.front(); }
    int GetExtractId() const override;
    bool AddPosition(TarnelCore::LocLayer & layer) override;

    TarnelCore::e_LocObjectType m_Type;
    std::string m_TextId;
    std::vector<RefCounterPtr<TarnelCore::LocLayer>> m_Positions;
};

// Makes a TestLocObject for every object layer type, the object type chosen as the game's
// kinds will choose it; nothing for Drag, Drop and GhostPortal.
class TestLocObjectFactory : public TarnelCore::LocObjectFactory {
public:
    RefCounterPtr<TarnelCore::LocObject> CreateLocObject(TarnelCore::LocLayer & layer,
                                                         TarnelCore::LocWarningList * warnings) const override;
};

} // namespace zyn::test
