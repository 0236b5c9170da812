/*
 * Cuts an image, or an empty area, into sheets and pieces under a back end's size rules.
 * LayoutImageFrames splits a strip into frame rectangles and hands each to LayoutImageRect.
 * LayoutImageRect trims the rectangle, sizes its sheet with GetSheetRect, and uploads from the
 * image itself or from a padded copy. Both output vectors grow together: each piece records the
 * index its sheet will have, so callers must append to them only through these functions.
 */
#include "engine/graphics/textures/TextureLayout.h"

#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/PowerOfTwo.h"

#include <algorithm>

namespace zyn {

namespace {

int RoundUp(int value, int multiple)
{
    // Rounds a positive value up to the multiple: RoundUp(101, 4) = (101 + 3) / 4 * 4 = 104.
    return (value + multiple - 1) / multiple * multiple;
}

bool ReachesBeyond(const RectT<int> & area, const Image & image)
{
    return area.left < 0 || area.top < 0 || area.right > image.GetWidth() || area.bottom > image.GetHeight();
}

// A blank image of the sheet's size holding the trimmed area at its top-left corner. Only
// the part of the area that lies inside the source is copied.
RefCounterPtr<Image> CopyToSheet(const Image & image, const RectT<int> & trimmed, const RectT<int> & sheet)
{
    RefCounterPtr<Image> copy(new Image(sheet.GetWidth(), sheet.GetHeight(), image.GetPixelType()));
    copy->SetImageName(image.GetImageName());
    copy->SetImagePath(image.GetImagePath());
    RectT<int> inside;
    // A trimmed area wholly outside the source leaves the copy blank; the intersecting part lands
    // at its offset from the trimmed area's top-left corner.
    if (trimmed.Intersect(image.GetRect(), inside)) {
        copy->CopyPixels(image, inside, inside.GetTopLeft() - trimmed.GetTopLeft());
    }
    return copy;
}

} // namespace

RectT<int> GetSheetRect(const RectT<int> & area, const TextureLayoutCaps & caps)
{
    int width = area.GetWidth();
    int height = area.GetHeight();
    // Without anySize, a 100x30 area becomes 128x32; the multiple step then leaves it unchanged.
    if (!caps.anySize) {
        width = PowerOfTwoAtLeast(width);
        height = PowerOfTwoAtLeast(height);
    }
    // With any size allowed and compression on, 101x30 becomes 104x32, since compressed sheets
    // need sides in multiples of 4.
    const int multiple = (caps.traits & c_TextureUseCompression) ? 4 : 2;
    width = RoundUp(width, multiple);
    height = RoundUp(height, multiple);
    return RectT<int>(area.left, area.top, area.left + width, area.top + height);
}

void LayoutEmptyTexture(const PointT<int> & size, const TextureLayoutCaps & caps, std::vector<TextureSheet> & sheets,
                        std::vector<TexturePiece> & pieces)
{
    PointT<int> sheetSize = size;
    if (!caps.anySize) {
        sheetSize = PointT<int>(PowerOfTwoAtLeast(size.x), PowerOfTwoAtLeast(size.y));
    }
    const RectT<int> area(0, 0, size.x, size.y);
    pieces.push_back(TexturePiece{static_cast<unsigned>(sheets.size()), area, area});
    sheets.push_back(TextureSheet{RefCounterPtr<Image>(), RectT<int>(0, 0, sheetSize.x, sheetSize.y)});
}

void LayoutImageRect(Image & image, const RectT<int> & rect, const TextureLayoutCaps & caps,
                     std::vector<TextureSheet> & sheets, std::vector<TexturePiece> & pieces)
{
    // Trimming is skipped when blank areas are kept, so the frame rectangle then starts at 0, 0.
    const RectT<int> trimmed = (caps.traits & c_TextureLeaveBlankAreas) ? rect : image.FindNonEmptyPixels(rect, 0);
    // The requested frame, relative to the trimmed area's top-left corner.
    const RectT<int> frameRect = rect.Offset(PointT<int>() - trimmed.GetTopLeft());
    // The sheet starts at the trimmed area's corner in image coordinates and may be larger than
    // it, so it can run past the image.
    RectT<int> sheet = GetSheetRect(trimmed, caps);
    RefCounterPtr<Image> source(&image);
    // When the sheet fits inside the image, the image is uploaded as it stands, with the sheet
    // area selecting the part of it.
    if (ReachesBeyond(sheet, image)) {
        // One bit a pixel is no block compression: a 1-bit picture of any size is cut and
        // widened as the bytes of its pixels.
        RefCounterPtr<Image> pixels(&image);
        if (image.GetPixelType() == e_PixelType::BW1) {
            image.GetDecompressedImage(pixels);
        }
        if (pixels->IsCompressedPixelType()) {
            ExceptionStream() << "Compressed texture cannot be divided in pieces or resized."
                              << " Image name: " << image.GetImagePath() << " Needed size: " << sheet.GetWidth()
                              << "x" << sheet.GetHeight() << ". Reason: a block-compressed picture ("
                              << PixelTypeToString(image.GetPixelType()) << ") is used only whole, so its size ("
                              << image.GetWidth() << "x" << image.GetHeight() << ") must be the texture's."
                              << ExceptionStreamEnd;
        }
        // The copy starts at the trimmed area's corner, so the sheet area is shifted to begin at
        // 0, 0 in the copy.
        source = CopyToSheet(*pixels, trimmed, sheet);
        sheet = sheet.Offset(PointT<int>() - trimmed.GetTopLeft());
    }
    // The piece area is always at 0, 0 because each piece has its own sheet, whose upload starts
    // at the trimmed corner.
    pieces.push_back(TexturePiece{static_cast<unsigned>(sheets.size()),
                                  RectT<int>(0, 0, trimmed.GetWidth(), trimmed.GetHeight()), frameRect});
    sheets.push_back(TextureSheet{source, sheet});
}

bool FramesFitWidth(int width, unsigned frameCount)
{
    // A negative width fails the first test before the cast, which would otherwise turn it into a
    // huge unsigned value.
    return width > 0 && std::max(frameCount, 1u) <= static_cast<unsigned>(width);
}

void LayoutImageFrames(Image & image, unsigned frameCount, const TextureLayoutCaps & caps,
                       std::vector<TextureSheet> & sheets, std::vector<TexturePiece> & pieces)
{
    const unsigned count = frameCount == 0 ? 1 : frameCount;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // FramesFitWidth guarantees this is at least 1, so the loop below always advances.
    const int frameWidth = static_cast<int>(static_cast<unsigned>(width) / count);
    if (!FramesFitWidth(width, count) || height == 0 || frameWidth > caps.maxTextureSize ||
        height > caps.maxTextureSize) {
        ExceptionStream() << "Sprite cannot be loaded to the texture memory."
                          << " Image name: " << image.GetImagePath() << " Frame Size: " << frameWidth << "x"
                          << height << ", Frame Count: " << count
                          << ", Max Texture Size: " << caps.maxTextureSize << "." << ExceptionStreamEnd;
    }
    // With width 100 and 3 frames, frameWidth is 33, so x takes 0, 33, 66 and 99. The last piece
    // spans 99 to 100, one pixel wide.
    for (int x = 0; x < width; x += frameWidth) {
        const int right = std::min(width, x + frameWidth);
        LayoutImageRect(image, RectT<int>(x, 0, right, height), caps, sheets, pieces);
    }
}

} // namespace zyn
