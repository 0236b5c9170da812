#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class DataResourceLoader;

// Loads and decodes images of the game data.
class ImageResourceLoader : public ResourceLoader::UpperLoader {
public:
    explicit ImageResourceLoader(DataResourceLoader & data);

    // A missing image gives the placeholder (a 100 x 100 white frame with a cross) and an
    // error line "Absent image: ..."; `absent`, when given, says which it was. Decoding
    // errors throw.
    void LoadImageW(const ResourceLocator & locator, RefCounterPtr<Image> & out, bool * absent = nullptr);
    // False, with out unchanged, when the image does not exist.
    bool LoadImageEx(const ResourceLocator & locator, RefCounterPtr<Image> & out);
    // Whether the image is the placeholder (or the same pixels).
    static bool IsPlaceholderImage(const Image & image);

private:
    static void CreatePlaceholderImage(RefCounterPtr<Image> & out);

    DataResourceLoader & m_Data;
};

} // namespace zyn
