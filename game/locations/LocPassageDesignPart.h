#pragma once

#include "game/locations/LocObjectDesignPart.h"

namespace TarnelCore {

class LocImage;
class LocPassage;

// The entry of one of a passage's pictures in the design and debug views: named and sourced
// by the picture's layer; the open picture's description names the passage's target.
class LocPassageDesignPart : public LocObjectDesignPart {
public:
    LocPassageDesignPart(LocPassage & passage, LocImage & image);

    std::string GetTypeName() const override;
    void GetName(std::string & name, bool withPath) const override;
    std::string GetSource() const override;
    // The object's description with the picture's layer, and " Goto:" and the target for the
    // open picture.
    std::string GetDescription() const override;

private:
    zyn::RefCounterPtr<LocPassage> m_pPassage;
    zyn::RefCounterPtr<LocImage> m_pImage;
};

} // namespace TarnelCore
