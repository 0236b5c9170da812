/*
 * Places a rectangle from an anchor position kept as several summed terms, plus a translation kept
 * the same way. Setters write one stored term, and readers sum the terms; the full position also
 * passes through the censor, if one is set, before the translation is added. The top-left corner
 * is the anchor minus the centre fraction of the size, optionally rounded to whole units.
 */
#include "engine/graphics/view/RectPlacement.h"

#include <cmath>

namespace zyn {

namespace impl {

float GetRelPosOrigin(e_RelPos origin, const RectT<float> & rect)
{
    switch (origin) {
    case e_RelPos::Left:
        return rect.left;
    case e_RelPos::Top:
        return rect.top;
    case e_RelPos::Right:
        return rect.right;
    case e_RelPos::Bottom:
        return rect.bottom;
    case e_RelPos::CenterHorizontal:
        // The centre is floored, so a rect from 10 to 31 has centre 20.5 and gives 20; Absolute
        // and any other value give 0.
        return std::floor(rect.GetCenter().x);
    case e_RelPos::CenterVertical:
        return std::floor(rect.GetCenter().y);
    default:
        return 0;
    }
}

} // namespace impl

void AddRelPosOrigin(e_RelPos xOrigin, e_RelPos yOrigin, const RectT<float> & reference, PointT<float> & position)
{
    // An x origin of Right on a rect ending at 200 turns x -5 into 195.
    position.x += impl::GetRelPosOrigin(xOrigin, reference);
    position.y += impl::GetRelPosOrigin(yOrigin, reference);
}

RectPlacement::RectPlacement() = default;

namespace {

// Writes one term; indices outside 0 to 4 are ignored.
template <class Write>
void WriteTerm(PointT<float> (&terms)[c_ValueTermCount], e_ValueTerm term, Write write)
{
    if (IsStoredValueTerm(term)) {
        write(terms[static_cast<int>(term)]);
    }
}

} // namespace

void RectPlacement::SetPosition(float x, float y, e_ValueTerm term)
{
    WriteTerm(m_Position, term, [&](PointT<float> & p) { p = PointT<float>(x, y); });
}

void RectPlacement::SetPosition(const PointT<float> & position, e_ValueTerm term)
{
    SetPosition(position.x, position.y, term);
}

void RectPlacement::SetPositionX(float x, e_ValueTerm term)
{
    WriteTerm(m_Position, term, [&](PointT<float> & p) { p.x = x; });
}

void RectPlacement::SetPositionY(float y, e_ValueTerm term)
{
    WriteTerm(m_Position, term, [&](PointT<float> & p) { p.y = y; });
}

const PointT<float> & RectPlacement::GetPositionTerm(e_ValueTerm term) const
{
    if (IsStoredValueTerm(term)) {
        return m_Position[static_cast<int>(term)];
    }
    // A term that is not stored answers the sum, kept in one scratch shared with
    // GetTranslationTerm, so the reference holds only until the next such call to either method.
    m_CombinedScratch = SumValueTerms(m_Position);
    return m_CombinedScratch;
}

void RectPlacement::SetTranslation(float x, float y, e_ValueTerm term)
{
    WriteTerm(m_Translation, term, [&](PointT<float> & p) { p = PointT<float>(x, y); });
}

void RectPlacement::SetTranslation(const PointT<float> & translation, e_ValueTerm term)
{
    SetTranslation(translation.x, translation.y, term);
}

void RectPlacement::SetTranslationX(float x, e_ValueTerm term)
{
    WriteTerm(m_Translation, term, [&](PointT<float> & p) { p.x = x; });
}

void RectPlacement::SetTranslationY(float y, e_ValueTerm term)
{
    WriteTerm(m_Translation, term, [&](PointT<float> & p) { p.y = y; });
}

const PointT<float> & RectPlacement::GetTranslationTerm(e_ValueTerm term) const
{
    if (IsStoredValueTerm(term)) {
        return m_Translation[static_cast<int>(term)];
    }
    m_CombinedScratch = SumValueTerms(m_Translation);
    return m_CombinedScratch;
}

PointT<float> RectPlacement::GetTranslation() const
{
    return SumValueTerms(m_Translation);
}

PointT<float> RectPlacement::GetPosition(bool full) const
{
    PointT<float> position = SumValueTerms(m_Position);
    if (!full) {
        return position;
    }
    // The censor adjusts the summed position using the origin pair before the translation is
    // added, so the translation is never censored.
    if (m_pCensor) {
        m_pCensor->AdjustPosition(m_Origin.x, m_Origin.y, position);
    }
    return position + GetTranslation();
}

PointT<float> RectPlacement::GetTopLeft(float width, float height, bool full) const
{
    return TopLeftFromAnchor(GetPosition(full), width, height);
}

RectT<float> RectPlacement::GetRect(float width, float height, bool full) const
{
    const PointT<float> topLeft = GetTopLeft(width, height, full);
    // Width and height are kept exactly; only the corner is rounded.
    return RectT<float>(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
}

void RectPlacement::GetCensoredPlacement(float width, float height, PointT<float> & position,
                                         PointT<float> & topLeft) const
{
    // Gives the same placement as GetRect with full set, but answers the anchor as well as the
    // corner.
    position = GetPosition(true);
    topLeft = TopLeftFromAnchor(position, width, height);
}

PointT<float> RectPlacement::TopLeftFromAnchor(const PointT<float> & anchor, float width, float height) const
{
    // A centre of (0.5, 0.5), an anchor of (100, 50) and a size of 40x20 give (80, 40).
    return MaintainPos(PointT<float>(anchor.x - m_Center.x * width, anchor.y - m_Center.y * height));
}

PointT<float> RectPlacement::MaintainPos(const PointT<float> & point) const
{
    if (!m_MaintainIntegerPosition) {
        return point;
    }
    // Halves round upward, as in RoundRect: 2.5 gives 3.
    return PointT<float>(std::floor(point.x + 0.5f), std::floor(point.y + 0.5f));
}

} // namespace zyn
