#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <map>

namespace zyn {

class Renderer;
class Sprite;

// Shares one device texture per picture, traits and frames (or rectangle) between all users,
// keeps a texture only while somebody outside still holds it, remembers the pixel size of
// every picture it loaded, and forgets localised pictures when the language changes.
class GraphicCache : private LocaleEventSink {
public:
    // A whole picture has the frame count and the empty rectangle; a rectangle of a picture
    // has the frame count 0. UseCompression and WithOpaqueMask do not tell keys apart, so a
    // request finds a texture made with other values of them.
    struct TextureKey {
        int traits = 0;
        ResourceLocator locator;
        unsigned frameCount = 0;
        RectT<int> rect;

        bool operator<(const TextureKey & other) const;
    };

    explicit GraphicCache(Renderer & renderer);
    // Copies share the textures but do not follow the language.
    GraphicCache(const GraphicCache & other);
    GraphicCache & operator=(const GraphicCache & other);
    ~GraphicCache() override;

    Renderer & GetRenderer() const { return *m_pRenderer; }

    // The shared texture of the key, loading the picture when needed. placeholder: a missing
    // picture becomes the placeholder; otherwise it gives null. image, when not null, keeps
    // the source image the cache loaded, or supplies one already loaded.
    RefCounterPtr<Texture> CreateTextureEx(int traits, const ResourceLocator & locator, RefCounterPtr<Image> * image,
                                           unsigned frameCount, bool placeholder);
    RefCounterPtr<Texture> CreateTextureEx(int traits, const ResourceLocator & locator, RefCounterPtr<Image> * image,
                                           const RectT<int> & rect, bool placeholder);
    void CreateTexture(int traits, const ResourceLocator & locator, unsigned frameCount, RefCounterPtr<Texture> & out);
    void CreateTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect,
                       RefCounterPtr<Texture> & out);
    // Stores a texture made elsewhere under its key, replacing what was there.
    void CacheTexture(int traits, const ResourceLocator & locator, unsigned frameCount, Texture & texture);
    void CacheTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect, Texture & texture);
    // A miss answers false and leaves an empty entry that the next collection removes.
    bool GetCachedTexture(int traits, const ResourceLocator & locator, unsigned frameCount,
                          RefCounterPtr<Texture> & out);
    bool GetCachedTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect,
                          RefCounterPtr<Texture> & out);

    void CacheImageSize(const ResourceLocator & locator, const PointT<int> & size);
    bool GetCachedImageSize(const ResourceLocator & locator, PointT<int> & out) const;

    // Drops every texture that only the cache holds, and the empty entries.
    void GarbageCollect();
    void ClearCache();
    std::size_t GetTextureEntryCount() const { return m_Textures.size(); }

private:
    using TextureMap = std::map<TextureKey, RefCounterPtr<Texture>>;

    RefCounterPtr<Texture> CreateKeyedTexture(const TextureKey & key, RefCounterPtr<Image> * image, bool placeholder);
    void StoreTexture(const TextureKey & key, Texture & texture);
    bool FindTexture(const TextureKey & key, RefCounterPtr<Texture> & out);
    // A texture of the key that was made without a mask gets one when the key asks for it.
    void AddMissingMask(const TextureKey & key, Texture & texture, RefCounterPtr<Image> * image, bool placeholder);
    RefCounterPtr<Image> LoadImageW(const ResourceLocator & locator, RefCounterPtr<Image> * image, bool placeholder);
    void GarbageCollect(Texture * keep);
    void Sweep();
    void OnLanguageChange(Locale & locale, bool temporary) override;

    RefCounterPtr<Renderer> m_pRenderer;
    TextureMap m_Textures;
    std::map<ResourceLocator, PointT<int>> m_ImageSizes;
    bool m_Listening = false;
    // What the last sweep saw: a collection sweeps only when some texture may have lost its
    // last outside user since, or an empty entry was left, so loading many textures that
    // stay in use does not walk the whole map every time.
    unsigned m_SweptSingleHolderCount = 0;
    bool m_EmptyEntriesLeft = false;
};

// A sprite of the cache's shared texture for the whole picture (as frames) or a rectangle.
void CreateSprite(GraphicCache & cache, int traits, const ResourceLocator & locator, unsigned frameCount,
                  RefCounterPtr<Sprite> & out);
void CreateSprite(GraphicCache & cache, int traits, const ResourceLocator & locator, const RectT<int> & rect,
                  RefCounterPtr<Sprite> & out);

} // namespace zyn
