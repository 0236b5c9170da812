#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Renderer;

// Turns the atlas number of a packed picture into its texture.
class AtlasLoader {
public:
    virtual ~AtlasLoader() = default;
    // image, when not null, receives the loaded atlas image.
    virtual void LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                           RefCounterPtr<Image> * image) const = 0;

    // base followed by the index, padded with "0" to at least three digits; the index of
    // packed pictures checks with it that their atlases are there.
    static std::string MakeAtlasTexturePath(const std::string & base, int atlasIndex);
};

// Loads the atlas images "BASE000", "BASE001", ... directly through the resource loader. A
// missing image gives the placeholder. Atlas textures keep their blank areas so that pixel
// positions in the atlas stay valid.
class AtlasLoaderDefaultImpl : public AtlasLoader {
public:
    AtlasLoaderDefaultImpl(Renderer & renderer, const std::string & basePath);

    void LoadAtlas(int atlasIndex, int traits, RefCounterPtr<Texture> & texture,
                   RefCounterPtr<Image> * image) const override;

private:
    RefCounterPtr<Renderer> m_pRenderer;
    std::string m_BasePath;
};

} // namespace zyn
