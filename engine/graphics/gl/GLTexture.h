#pragma once

#include "engine/graphics/gl/GLTextureTargetInfo.h"
#include "engine/graphics/renderer/DrawModes.h"
#include "engine/graphics/textures/SheetTexture.h"

#include <string>
#include <vector>

namespace zyn::impl {

class GLRenderer;

// One OpenGL texture object per sheet of the shared texture layout. Images the driver
// cannot take are decompressed first; the internal format follows the pixel type, the
// renderer's target records and the UseCompression trait.
class GLTexture : public SheetTexture {
public:
    // An empty texture (for render targets).
    GLTexture(GLRenderer & renderer, int traits, const PointT<int> & size, e_PixelType type);
    GLTexture(GLRenderer & renderer, int traits, Image & image, const RectT<int> & rect);
    GLTexture(GLRenderer & renderer, int traits, Image & image, unsigned frameCount);
    ~GLTexture() override;

    bool UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position) override;
    bool GetTextureImage(unsigned piece, RefCounterPtr<Image> & out, const RectT<int> & area) override;
    bool GetPixelType(e_PixelType & type) const override;
    PointT<int> GetPieceTextureSize(unsigned piece) const override;

    GLenum GetTarget() const { return m_Info.target; }
    // Enables the target on the active unit, binds the piece's sheet and gives it the
    // filter; answers the sheet's size.
    PointT<int> BindPiece(unsigned piece, e_Interpolation interpolation);
    // Copies the back buffer's lower-left corner into piece 0; false on an OpenGL error.
    bool CopyFromFrameBuffer();

private:
    void Build(Image * image, const RectT<int> * rect, unsigned frameCount, const PointT<int> & emptySize);
    void CreateEmpty();
    void UploadSheets();
    GLuint UploadSheet(const TextureSheet & sheet);
    void ComputeMemoryInfo();
    void DeleteTextures();

    RefCounterPtr<GLRenderer> m_pRenderer;
    e_PixelType m_PixelType;
    GLTextureTargetInfo m_Info;
    std::vector<GLuint> m_Names;
    // The filter last set on each sheet, -1 before the first draw.
    std::vector<int> m_Filters;
};

} // namespace zyn::impl
