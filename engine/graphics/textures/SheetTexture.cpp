/*
 * Answers piece size and frame queries from the laid-out pieces; an index at or past the piece
 * count gets empty values.
 */
#include "engine/graphics/textures/SheetTexture.h"

namespace zyn {

PointT<int> SheetTexture::GetPieceSize(unsigned piece) const
{
    return piece < m_Pieces.size() ? m_Pieces[piece].area.GetSize() : PointT<int>();
}

RectT<int> SheetTexture::GetPieceRect(unsigned piece) const
{
    return piece < m_Pieces.size() ? m_Pieces[piece].frameRect : RectT<int>();
}

} // namespace zyn
