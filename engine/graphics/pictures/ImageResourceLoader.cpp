/*
 * Loads images of the game data through the DataResourceLoader and the shared ImageLoader. When an
 * image is missing, LoadImageW puts a generated placeholder in its place. IsPlaceholderImage can
 * later recognise that placeholder by rebuilding it and comparing the pixels byte by byte.
 */
#include "engine/graphics/pictures/ImageResourceLoader.h"

#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/resources/DataResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"

#include <algorithm>

namespace zyn {
namespace {

const int c_PlaceholderSize = 100;

} // namespace

ImageResourceLoader & ResourceLoader::Image()
{
    // The image loader is created only on first use and then kept, so every later call gets the
    // same object.
    if (!m_pImage) {
        m_pImage = std::make_unique<ImageResourceLoader>(Data());
    }
    return static_cast<ImageResourceLoader &>(*m_pImage);
}

ImageResourceLoader::ImageResourceLoader(DataResourceLoader & data) : m_Data(data)
{
}

void ImageResourceLoader::LoadImageW(const ResourceLocator & locator, RefCounterPtr<Image> & out, bool * absent)
{
    const bool found = LoadImageEx(locator, out);
    if (absent != nullptr) {
        *absent = !found;
    }
    if (found) {
        return;
    }
    CreatePlaceholderImage(out);
    // The locator is localised with the current language only for the log line, so the line names
    // the file that was actually looked for.
    const ResourceLocator localized = locator.Localize(m_Data.GetLanguageId());
    WriteFrameworkRecord(e_LogRecord::Error,
                         "Absent image: " + PlatformWildcard::Replace(localized.GetLocatorString(), PlatformId(true)));
}

bool ImageResourceLoader::LoadImageEx(const ResourceLocator & locator, RefCounterPtr<Image> & out)
{
    RefCounterPtr<InputStream> stream;
    if (!m_Data.OpenDataStream(locator, stream)) {
        return false;
    }
    RefCounterPtr<Image> image = new Image();
    ImageLoader::Instance().LoadImageFromStream(*stream, *image);
    out = image;
    return true;
}

bool ImageResourceLoader::IsPlaceholderImage(const Image & image)
{
    // Cheap checks come first, and the placeholder is rebuilt only for a 100 × 100 Luminance
    // image.
    if (image.GetPixelType() != e_PixelType::Luminance || image.GetWidth() != c_PlaceholderSize ||
        image.GetHeight() != c_PlaceholderSize) {
        return false;
    }
    RefCounterPtr<Image> placeholder;
    CreatePlaceholderImage(placeholder);
    // Compares all 10000 bytes against the fresh placeholder.
    return std::equal(placeholder->GetPixels(), placeholder->GetPixels() + c_PlaceholderSize * c_PlaceholderSize,
                      image.GetPixels());
}

void ImageResourceLoader::CreatePlaceholderImage(RefCounterPtr<Image> & out)
{
    out = new Image(c_PlaceholderSize, c_PlaceholderSize, e_PixelType::Luminance);
    std::uint8_t * pixels = out->GetPixels();
    const int last = c_PlaceholderSize - 1;
    for (int row = 0; row < c_PlaceholderSize; ++row) {
        for (int column = 0; column < c_PlaceholderSize; ++column) {
            // The outer ring of the picture is white.
            const bool frame = row == 0 || column == 0 || row == last || column == last;
            // The cross is formed by the main diagonal and by the pixels whose row and column add
            // up to 100, such as (1, 99) and (99, 1).
            const bool cross = row == column || row + column == c_PlaceholderSize;
            pixels[row * c_PlaceholderSize + column] = (frame || cross) ? 255 : 0;
        }
    }
}

} // namespace zyn
