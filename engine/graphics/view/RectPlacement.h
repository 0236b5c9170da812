#pragma once

#include "engine/graphics/view/ValueTerm.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"

namespace zyn {

// The origin a coordinate is measured from, as a coordinate of a reference rectangle.
enum class e_RelPos : int {
    Absolute = 0,
    Left = 1,
    Top = 2,
    Right = 3,
    Bottom = 4,
    CenterHorizontal = 5,
    CenterVertical = 6,
};

struct RelPosOrigin {
    e_RelPos x = e_RelPos::Absolute;
    e_RelPos y = e_RelPos::Absolute;

    RelPosOrigin() = default;
    RelPosOrigin(e_RelPos xOrigin, e_RelPos yOrigin) : x(xOrigin), y(yOrigin) {}
    bool operator==(const RelPosOrigin & other) const { return x == other.x && y == other.y; }
    bool operator!=(const RelPosOrigin & other) const { return !(*this == other); }
};

namespace impl {

// The coordinate of rect that origin names; centres are rounded down to a whole unit and
// unknown values give 0.
float GetRelPosOrigin(e_RelPos origin, const RectT<float> & rect);

} // namespace impl

// Adds the origins' coordinates of the reference rectangle to the position: what the
// engine's censors do.
void AddRelPosOrigin(e_RelPos xOrigin, e_RelPos yOrigin, const RectT<float> & reference, PointT<float> & position);

// Turns a position measured from an origin into an absolute world position; it may also
// clamp or otherwise correct it. Not reference-counted: its owner keeps it alive while a
// placement uses it.
class PositionCensor {
public:
    virtual ~PositionCensor() = default;
    virtual void AdjustPosition(e_RelPos xOrigin, e_RelPos yOrigin, PointT<float> & position) const = 0;
};

// Where a graphic sits: an anchor made of five position terms, measured from the origin
// that a censor supplies, shifted by five translation terms; the centre says which point of
// the object (as a fraction of its size) lies on the anchor.
class RectPlacement {
public:
    RectPlacement();

    void SetPosition(float x, float y, e_ValueTerm term);
    void SetPosition(const PointT<float> & position, e_ValueTerm term);
    void SetPositionX(float x, e_ValueTerm term);
    void SetPositionY(float y, e_ValueTerm term);
    // Out-of-range indices answer the combined position.
    const PointT<float> & GetPositionTerm(e_ValueTerm term) const;

    void SetTranslation(float x, float y, e_ValueTerm term);
    void SetTranslation(const PointT<float> & translation, e_ValueTerm term);
    void SetTranslationX(float x, e_ValueTerm term);
    void SetTranslationY(float y, e_ValueTerm term);
    const PointT<float> & GetTranslationTerm(e_ValueTerm term) const;
    PointT<float> GetTranslation() const;

    void SetCenter(float x, float y) { m_Center = PointT<float>(x, y); }
    void SetCenter(const PointT<float> & center) { m_Center = center; }
    const PointT<float> & GetCenter() const { return m_Center; }

    void SetPositionOrigin(const RelPosOrigin & origin) { m_Origin = origin; }
    const RelPosOrigin & GetPositionOrigin() const { return m_Origin; }
    void SetAbsoluteOrigin() { m_Origin = RelPosOrigin(); }

    void SetPositionCensor(const PositionCensor * censor) { m_pCensor = censor; }
    const PositionCensor * GetPositionCensor() const { return m_pCensor; }

    void SetMaintainIntegerPosition(bool maintain) { m_MaintainIntegerPosition = maintain; }
    bool GetMaintainIntegerPosition() const { return m_MaintainIntegerPosition; }

    // The anchor; with full set, censored and translated.
    PointT<float> GetPosition(bool full) const;
    // The top-left corner of an object of the given size, rounded when integer positions
    // are maintained.
    PointT<float> GetTopLeft(float width, float height, bool full) const;
    RectT<float> GetRect(float width, float height, bool full) const;
    // Always censored and translated: the unrounded anchor and the corner computed from it.
    void GetCensoredPlacement(float width, float height, PointT<float> & position, PointT<float> & topLeft) const;

private:
    PointT<float> TopLeftFromAnchor(const PointT<float> & anchor, float width, float height) const;
    PointT<float> MaintainPos(const PointT<float> & point) const;

    bool m_MaintainIntegerPosition = true;
    PointT<float> m_Center;
    RelPosOrigin m_Origin;
    PointT<float> m_Translation[c_ValueTermCount];
    PointT<float> m_Position[c_ValueTermCount];
    const PositionCensor * m_pCensor = nullptr;
    // What the term getters answer for an index outside 0 to 4.
    mutable PointT<float> m_CombinedScratch;
};

} // namespace zyn
