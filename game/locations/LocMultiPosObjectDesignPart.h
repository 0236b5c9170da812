#pragma once

#include "game/locations/LocObjectDesignPart.h"

namespace TarnelCore {

class LocMultiPosMember;

// The entry of one position of a multi-position object in the design and debug views.
class LocMultiPosObjectDesignPart : public LocObjectDesignPart {
public:
    LocMultiPosObjectDesignPart(LocObject & object, LocMultiPosMember & member);
    ~LocMultiPosObjectDesignPart() override;

    std::string GetTypeName() const override;
    // A "MultiPosition" layer shows as its base name and, in brackets, its tail: "cup (2)".
    void GetName(std::string & name, bool withPath) const override;
    std::string GetSource() const override;
    // The object's description of this position's layer and attributes.
    std::string GetDescription() const override;
    int GetPositionNumber() const;

private:
    zyn::RefCounterPtr<LocObject> m_pObject;
    zyn::RefCounterPtr<LocMultiPosMember> m_pMember;
};

} // namespace TarnelCore
