#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocAttribute.h"
#include "game/locations/LocObjectDesign.h"

namespace TarnelCore {

class LocImage;
class LocLayer;
class LocObject;
class LocationInfoScreen;

// One position of a multi-position object: the layer drawn at that place, its number in
// the object's list and the attributes that the settings give this position.
class LocMultiPosMember : public zyn::RefCounter {
public:
    LocMultiPosMember(LocLayer & layer, int position);
    ~LocMultiPosMember() override;
    LocMultiPosMember(const LocMultiPosMember &) = delete;
    LocMultiPosMember & operator=(const LocMultiPosMember &) = delete;

    // The layer's rectangle.
    zyn::RectT<float> GetRect() const;
    virtual LocImage & GetImage() const = 0;
    // Called for every position when the object is attached to its location.
    virtual void AttachLayer() {}
    virtual void Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot) = 0;
    virtual void Deactivate() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // point: location units. False without a hit mask.
    virtual bool HitTest(const zyn::PointT<float> & point) const = 0;
    // Appends the design part of this position of the object.
    void CreateDesignParts(LocObject & object, LocObjectDesignParts & parts);

    int GetPosition() const { return m_Position; }
    LocLayer & GetLayer() const { return *m_pLayer; }
    const LocAttributeList & GetAttributes() const { return m_Attributes; }
    LocAttributeList & GetAttributes() { return m_Attributes; }

private:
    int m_Position;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    LocAttributeList m_Attributes;
};

// Makes the positions of a multi-position object; the object owns it.
class LocMultiPosMemberFactory {
public:
    virtual ~LocMultiPosMemberFactory() = default;

    // Replaces member with a new position made from the layer.
    virtual void CreateMember(LocLayer & layer, int position, zyn::RefCounterPtr<LocMultiPosMember> & member) const = 0;
};

} // namespace TarnelCore
