#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocAttribute.h"

#include <string>

namespace TarnelCore {

class LocLayer;
class LocObject;

// One entry of the design and debug views of a location.
class LocObjectDesignPart : public zyn::RefCounter {
public:
    virtual std::string GetTypeName() const = 0;
    virtual void GetName(std::string & name, bool withPath) const = 0;
    virtual std::string GetSource() const = 0;
    virtual std::string GetDescription() const = 0;
};

// The entry of a whole object.
class LocObjectDesignPartImpl : public LocObjectDesignPart {
public:
    explicit LocObjectDesignPartImpl(LocObject & object);

    std::string GetTypeName() const override;
    void GetName(std::string & name, bool withPath) const override;
    // The source of the design's main layer or of its first descendant that has one.
    std::string GetSource() const override;
    // The design's description with its layer and the settings' attributes.
    std::string GetDescription() const override;
    // -1: the object, not one of its positions.
    virtual int GetPositionNumber() const { return -1; }

private:
    zyn::RefCounterPtr<LocObject> m_pObject;
};

// The description that backgrounds, animations and passages share: "~" and the ExtractId,
// " '" name "'", the settings' attribute names when attributes is another list, the names
// of attributes, and " &mask" when layer has a mask layer.
std::string DescribeLocObject(const LocObject & object, LocLayer & layer, const LocAttributeList & attributes);

} // namespace TarnelCore
