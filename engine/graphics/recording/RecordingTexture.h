#pragma once

#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/textures/Texture.h"

#include <string>
#include <vector>

namespace zyn {
class Image;
class Renderer;
} // namespace zyn

namespace zyn::impl {

// A texture that keeps only its layout in memory: one piece per frame (or one for a
// rectangle or an empty texture), each its own sheet of 4 bytes per texel. It reports its
// creation and destruction to the renderer like every back-end texture.
class RecordingTexture : public Texture {
public:
    RecordingTexture(Renderer & renderer, int traits, Image & image, const RectT<int> & rect);
    RecordingTexture(Renderer & renderer, int traits, Image & image, unsigned frameCount);
    RecordingTexture(Renderer & renderer, int traits, const PointT<int> & size, e_PixelType type);
    ~RecordingTexture() override;

    unsigned GetPieceCount() const override { return static_cast<unsigned>(m_PieceSizes.size()); }
    PointT<int> GetPieceSize(unsigned piece) const override;
    RectT<int> GetPieceRect(unsigned piece) const override;
    std::string GetName() const override { return m_Name; }
    void GetMemoryInfo(TextureMemoryInfo & info) const override;
    bool UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position) override;
    bool GetTextureImage(unsigned, RefCounterPtr<Image> &, const RectT<int> &) override { return false; }
    bool GetPixelType(e_PixelType & type) const override;
    PointT<int> GetPieceTextureSize(unsigned piece) const override { return GetPieceSize(piece); }

    // How many UpdatePiece calls reached a valid piece.
    int GetUpdateCount() const { return m_UpdateCount; }

    static constexpr int c_TexelSize = 4;

private:
    void Created();

    RefCounterPtr<Renderer> m_pRenderer;
    std::string m_Name;
    e_PixelType m_PixelType;
    std::vector<PointT<int>> m_PieceSizes;
    int m_UpdateCount = 0;
};

} // namespace zyn::impl
