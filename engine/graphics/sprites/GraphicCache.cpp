/*
 * Caches textures by traits, locator, frame count and source rectangle, loading the picture and
 * building the texture on a miss; it also caches picture sizes by locator. Sweep drops two kinds
 * of entry: those that only the cache still holds, and null entries left by failed loads or
 * lookups. A sweep runs when null entries are flagged, or when Texture::GetSingleHolderCount
 * differs from its value at the last sweep. A language change drops every entry with a localized
 * locator. Opaque masks come from the picture, or for a placeholder from a blank luminance
 * picture.
 */
#include "engine/graphics/sprites/GraphicCache.h"

#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureLayout.h"
#include "engine/graphics/textures/TextureMask.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"

#include <tuple>

namespace zyn {

namespace {

// Compression and the opaque-mask trait do not split keys. Requests that differ only in them share
// one entry, and AddMissingMask adds the mask later when one asks for it.
constexpr int c_KeyIgnoredTraits = c_TextureUseCompression | c_TextureWithOpaqueMask;

GraphicCache::TextureKey MakeKey(int traits, const ResourceLocator & locator, unsigned frameCount,
                                 const RectT<int> & rect)
{
    GraphicCache::TextureKey key;
    key.traits = traits;
    key.locator = locator;
    key.frameCount = frameCount;
    key.rect = rect;
    return key;
}

bool IsWholePicture(const GraphicCache::TextureKey & key)
{
    // An empty rect marks a key for the whole picture laid out in frames; any other rect selects a
    // part of it.
    return key.rect == RectT<int>();
}

// The frames the picture is laid out in: a count its width cannot hold makes it one frame, so
// that a mistaken count costs the animation, not the picture. The reader that asked for the
// count knows where it was written and names it (a texture of fewer pieces than frames).
unsigned LaidFrames(const Image & picture, const GraphicCache::TextureKey & key)
{
    return FramesFitWidth(picture.GetWidth(), key.frameCount) ? key.frameCount : 1u;
}

// The opaque pixels of the key's texture. The placeholder of a missing picture stands for a
// picture whose shape is unknown: it is opaque wherever it is drawn, so that a click on it
// reaches what it stands for (a box to choose, say), not only the pixels between its strokes.
RefCounterPtr<TextureMask> MaskOf(Image & picture, const GraphicCache::TextureKey & key)
{
    // A luminance picture is opaque where it is black, which a new one is throughout.
    const RefCounterPtr<Image> shape = ImageResourceLoader::IsPlaceholderImage(picture)
                                           ? new Image(picture.GetWidth(), picture.GetHeight(), e_PixelType::Luminance)
                                           : &picture;
    // A whole-picture mask follows the frame layout, while a rect mask covers only that part.
    return IsWholePicture(key) ? new TextureMask(*shape, LaidFrames(picture, key)) : new TextureMask(*shape, key.rect);
}

} // namespace

bool GraphicCache::TextureKey::operator<(const TextureKey & other) const
{
    // Keys order by traits without the ignored bits, then by locator, then by frame count and rect
    // corners.
    const int a = traits & ~c_KeyIgnoredTraits;
    const int b = other.traits & ~c_KeyIgnoredTraits;
    if (a != b) {
        return a < b;
    }
    const int order = locator.Compare(other.locator);
    if (order != 0) {
        return order < 0;
    }
    return std::tie(frameCount, rect.top, rect.left, rect.bottom, rect.right) <
           std::tie(other.frameCount, other.rect.top, other.rect.left, other.rect.bottom, other.rect.right);
}

// Only this constructor adds the cache as a language listener; the copy constructor does not.
GraphicCache::GraphicCache(Renderer & renderer) : m_pRenderer(&renderer), m_Listening(true)
{
    Locale::Instance().GetEventSource(false).AddSink(*this);
}

// The copy holds the same texture objects as the original and shares its sizes.
GraphicCache::GraphicCache(const GraphicCache & other)
    : LocaleEventSink(), m_pRenderer(other.m_pRenderer), m_Textures(other.m_Textures), m_ImageSizes(other.m_ImageSizes)
{
}

GraphicCache & GraphicCache::operator=(const GraphicCache & other)
{
    m_pRenderer = other.m_pRenderer;
    m_Textures = other.m_Textures;
    m_ImageSizes = other.m_ImageSizes;
    return *this;
}

GraphicCache::~GraphicCache()
{
    if (m_Listening) {
        Locale::Instance().GetEventSource(false).RemoveSink(*this);
    }
    // Clearing drops the cache's holds on its textures.
    ClearCache();
}

RefCounterPtr<Texture> GraphicCache::CreateTextureEx(int traits, const ResourceLocator & locator,
                                                     RefCounterPtr<Image> * image, unsigned frameCount,
                                                     bool placeholder)
{
    return CreateKeyedTexture(MakeKey(traits, locator, frameCount, RectT<int>()), image, placeholder);
}

RefCounterPtr<Texture> GraphicCache::CreateTextureEx(int traits, const ResourceLocator & locator,
                                                     RefCounterPtr<Image> * image, const RectT<int> & rect,
                                                     bool placeholder)
{
    return CreateKeyedTexture(MakeKey(traits, locator, 0, rect), image, placeholder);
}

RefCounterPtr<Texture> GraphicCache::CreateKeyedTexture(const TextureKey & key, RefCounterPtr<Image> * image,
                                                        bool placeholder)
{
    // On a miss, operator[] inserts a null entry, which is filled on success and left null on
    // failure.
    RefCounterPtr<Texture> & entry = m_Textures[key];
    if (entry) {
        AddMissingMask(key, *entry, image, placeholder);
    } else {
        // The entry is empty until the texture exists: a failure leaves it for the next sweep.
        const bool emptyBefore = m_EmptyEntriesLeft;
        m_EmptyEntriesLeft = true;
        // A picture already in image is used without loading again.
        const RefCounterPtr<Image> picture = LoadImageW(key.locator, image, placeholder);
        if (!picture) {
            return RefCounterPtr<Texture>();
        }
        // A placeholder's texture is made without the mask trait; its mask is set below from a
        // blank picture instead.
        const int traits = ImageResourceLoader::IsPlaceholderImage(*picture) ? key.traits & ~c_TextureWithOpaqueMask
                                                                               : key.traits;
        GraphicFactory & factory = m_pRenderer->GetGraphicFactory();
        if (IsWholePicture(key)) {
            factory.CreateTexture(traits, *picture, LaidFrames(*picture, key), entry);
        } else {
            factory.CreateTexture(traits, *picture, key.rect, entry);
        }
        if (traits != key.traits) {
            entry->SetOpaqueMask(*MaskOf(*picture, key));
        }
        m_EmptyEntriesLeft = emptyBefore;
    }
    // Held here, so that the collection keeps it and no release leaves it with one holder.
    RefCounterPtr<Texture> texture = entry;
    GarbageCollect(texture.Get());
    return texture;
}

void GraphicCache::AddMissingMask(const TextureKey & key, Texture & texture, RefCounterPtr<Image> * image,
                                  bool placeholder)
{
    // There is nothing to do unless the key asks for a mask that the texture lacks. This happens
    // when an entry made without the mask trait is requested with it.
    if ((key.traits & c_TextureWithOpaqueMask) == 0 || texture.GetOpaqueMask()) {
        return;
    }
    const RefCounterPtr<Image> picture = LoadImageW(key.locator, image, placeholder);
    if (!picture) {
        return;
    }
    texture.SetOpaqueMask(*MaskOf(*picture, key));
}

void GraphicCache::CreateTexture(int traits, const ResourceLocator & locator, unsigned frameCount,
                                 RefCounterPtr<Texture> & out)
{
    // placeholder is true, so the load goes through LoadImageW rather than LoadImageEx, whose
    // failure would give null.
    out = CreateTextureEx(traits, locator, nullptr, frameCount, true);
}

void GraphicCache::CreateTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect,
                                 RefCounterPtr<Texture> & out)
{
    out = CreateTextureEx(traits, locator, nullptr, rect, true);
}

void GraphicCache::CacheTexture(int traits, const ResourceLocator & locator, unsigned frameCount, Texture & texture)
{
    StoreTexture(MakeKey(traits, locator, frameCount, RectT<int>()), texture);
}

void GraphicCache::CacheTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect,
                                Texture & texture)
{
    StoreTexture(MakeKey(traits, locator, 0, rect), texture);
}

void GraphicCache::StoreTexture(const TextureKey & key, Texture & texture)
{
    // keep holds the texture through the assignment and the sweep, so this sweep does not count
    // the map as its only holder.
    RefCounterPtr<Texture> keep(&texture);
    m_Textures[key] = &texture;
    GarbageCollect(&texture);
}

bool GraphicCache::GetCachedTexture(int traits, const ResourceLocator & locator, unsigned frameCount,
                                    RefCounterPtr<Texture> & out)
{
    return FindTexture(MakeKey(traits, locator, frameCount, RectT<int>()), out);
}

bool GraphicCache::GetCachedTexture(int traits, const ResourceLocator & locator, const RectT<int> & rect,
                                    RefCounterPtr<Texture> & out)
{
    return FindTexture(MakeKey(traits, locator, 0, rect), out);
}

bool GraphicCache::FindTexture(const TextureKey & key, RefCounterPtr<Texture> & out)
{
    // A miss inserts a null entry, and the flag makes the next collection remove it.
    out = m_Textures[key];
    if (!out) {
        m_EmptyEntriesLeft = true;
    }
    return static_cast<bool>(out);
}

void GraphicCache::CacheImageSize(const ResourceLocator & locator, const PointT<int> & size)
{
    m_ImageSizes[locator] = size;
}

bool GraphicCache::GetCachedImageSize(const ResourceLocator & locator, PointT<int> & out) const
{
    const auto found = m_ImageSizes.find(locator);
    if (found == m_ImageSizes.end()) {
        return false;
    }
    out = found->second;
    return true;
}

RefCounterPtr<Image> GraphicCache::LoadImageW(const ResourceLocator & locator, RefCounterPtr<Image> * image,
                                              bool placeholder)
{
    RefCounterPtr<Image> local;
    // holder is the caller's image when one is given. An already filled image is reused, and a new
    // load is handed back through it.
    RefCounterPtr<Image> & holder = image ? *image : local;
    if (holder) {
        return holder;
    }
    RefCounterPtr<Image> loaded;
    ImageResourceLoader & images = ResourceLoader::Instance().Image();
    if (placeholder) {
        images.LoadImageW(locator, loaded);
    } else if (!images.LoadImageEx(locator, loaded)) {
        return RefCounterPtr<Image>();
    }
    // Each successful load refreshes the cached size, so GetCachedImageSize answers without
    // loading again.
    CacheImageSize(locator, loaded->GetSize());
    holder = loaded;
    return loaded;
}

void GraphicCache::GarbageCollect()
{
    Sweep();
}

void GraphicCache::GarbageCollect(Texture * keep)
{
    // held keeps the new texture above a single holder while a sweep runs.
    const RefCounterPtr<Texture> held(keep);
    // A sweep is skipped when no null entries are flagged and the single-holder count equals the
    // value recorded at the last sweep.
    if (m_EmptyEntriesLeft || m_SweptSingleHolderCount != Texture::GetSingleHolderCount()) {
        Sweep();
    }
}

void GraphicCache::Sweep()
{
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        Texture * texture = it->second.Get();
        // A Release that answers 1 after the AddRef marks a texture whose only holder is the map.
        // Null entries go too.
        const bool unused = !texture || (texture->AddRef(), texture->Release() == 1);
        it = unused ? m_Textures.erase(it) : std::next(it);
    }
    m_EmptyEntriesLeft = false;
    m_SweptSingleHolderCount = Texture::GetSingleHolderCount();
}

void GraphicCache::ClearCache()
{
    m_Textures.clear();
    m_ImageSizes.clear();
    m_EmptyEntriesLeft = false;
}

void GraphicCache::OnLanguageChange(Locale &, bool)
{
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        // Localized entries are dropped, so that the next request loads the picture for the new
        // language.
        it = it->first.locator.IsLocalized() ? m_Textures.erase(it) : std::next(it);
    }
    for (auto it = m_ImageSizes.begin(); it != m_ImageSizes.end();) {
        it = it->first.IsLocalized() ? m_ImageSizes.erase(it) : std::next(it);
    }
}

void CreateSprite(GraphicCache & cache, int traits, const ResourceLocator & locator, unsigned frameCount,
                  RefCounterPtr<Sprite> & out)
{
    RefCounterPtr<Texture> texture;
    cache.CreateTexture(traits, locator, frameCount, texture);
    // The sprite takes the cached texture, and the cache keeps its own hold, so identical requests
    // share one texture.
    out = new Sprite(cache.GetRenderer(), *texture);
}

void CreateSprite(GraphicCache & cache, int traits, const ResourceLocator & locator, const RectT<int> & rect,
                  RefCounterPtr<Sprite> & out)
{
    RefCounterPtr<Texture> texture;
    cache.CreateTexture(traits, locator, rect, texture);
    out = new Sprite(cache.GetRenderer(), *texture);
}

} // namespace zyn
