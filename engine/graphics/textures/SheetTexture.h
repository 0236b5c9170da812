#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureLayout.h"

#include <string>
#include <vector>

namespace zyn {

// A device texture laid out by TextureLayout in sheets and pieces: what the OpenGL and the
// Direct3D back ends keep alike, so that they answer the piece and memory queries alike.
class SheetTexture : public Texture {
public:
    unsigned GetPieceCount() const override { return static_cast<unsigned>(m_Pieces.size()); }
    // Both are empty for a piece that does not exist.
    PointT<int> GetPieceSize(unsigned piece) const override;
    RectT<int> GetPieceRect(unsigned piece) const override;
    std::string GetName() const override { return m_Name; }
    void GetMemoryInfo(TextureMemoryInfo & info) const override { info = m_MemoryInfo; }

protected:
    using Texture::Texture;

    std::vector<TextureSheet> m_Sheets;
    std::vector<TexturePiece> m_Pieces;
    // The source image's name; empty for an empty texture.
    std::string m_Name;
    TextureMemoryInfo m_MemoryInfo;
};

} // namespace zyn
