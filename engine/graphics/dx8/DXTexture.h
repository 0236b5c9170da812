#pragma once

#include "engine/graphics/dx8/DXRendererEventSink.h"
#include "engine/graphics/textures/SheetTexture.h"
#include "engine/platform/dx8/SoftwareTexture.h"

#include <string>
#include <vector>

namespace zyn::impl {

class DXRenderer;

// One managed-pool device texture per sheet of the shared texture layout, uploaded in the
// device's blue-green-red order, optionally DXT-compressed. Managed textures survive a
// reset, so it does not follow the device events.
class DXTexture : public SheetTexture, public DXRendererEventSink {
public:
    DXTexture(DXRenderer & renderer, int traits, Image & image, const RectT<int> & rect);
    DXTexture(DXRenderer & renderer, int traits, Image & image, unsigned frameCount);
    // An empty texture (render targets): no upload and no memory accounting.
    DXTexture(DXRenderer & renderer, int traits, const PointT<int> & size, e_PixelType type);
    ~DXTexture() override;

    // Writes an uncompressed image into the piece, leaving the rest of the sheet as it is.
    bool UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position) override;
    bool GetTextureImage(unsigned piece, RefCounterPtr<Image> & out, const RectT<int> & area) override;
    bool GetPixelType(e_PixelType & type) const override;
    PointT<int> GetPieceTextureSize(unsigned piece) const override;

    // The device texture of the piece's sheet; null for a piece that does not exist.
    dx8::SoftwareTexture * GetDeviceTexture(unsigned piece) const;

    // Throws when the device cannot take a sheet of the size: sides that are not powers of
    // two where any size is not allowed, compressed sides that are not multiples of 4.
    static void CheckSheetSize(const std::string & name, const PointT<int> & size, bool anySize, bool compress);

private:
    void Build(Image & image, const RectT<int> * rect, unsigned frameCount);
    RefCounterPtr<dx8::SoftwareTexture> CreateSheetTexture(const Image * image, const RectT<int> & area,
                                                          e_PixelType type, bool compress);
    void Upload(dx8::SoftwareTexture & texture, const Image & image, const RectT<int> & area);
    void ComputeMemoryInfo(e_PixelType imageType);
    bool IsPieceValid(unsigned piece) const;

    RefCounterPtr<DXRenderer> m_pRenderer;
    bool m_AnySize = false;
    std::vector<RefCounterPtr<dx8::SoftwareTexture>> m_Textures;
    bool m_Accounted = false;
};

} // namespace zyn::impl
