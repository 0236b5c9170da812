/*
 * Builds an image object that takes its picture from a packed-image index when the index lists the
 * source, and otherwise hands everything to a tiled image of the plain file. The constructor takes
 * one of the two paths, so after it succeeds exactly one of m_pPackedSprite and m_pFallback is
 * set. GetSprite, Render, IsPictureMissing and UpdateLocalizedResources all branch on which one it
 * is. Whichever sprite is in use gets this object's position censor at the end of construction,
 * and the destructor takes it back only if it is still set. Clones are rebuilt from the settings
 * node.
 */
#include "engine/tobjects/TPackedImage.h"

#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/screens/Screen.h"
#include "engine/runtime/Exception.h"
#include "engine/tobjects/TAtlasLoader.h"

namespace zyn {

TPackedImage::TPackedImage(Screen & screen, SettingsNode & node, const std::string & source) : TSpriteBase(screen, node)
{
    // A source given by the caller wins over "Source{os}"; with neither, construction throws
    // before any index is read.
    const std::string effective = source.empty() ? node.GetString("Source{os}", std::string()) : source;
    if (effective.empty()) {
        node.ThrowInvalidChildException("Source{os}");
    }
    m_Source = effective;
    // An empty "AtlasSource" selects the shared reader of the atlas loader; either reader is held
    // through the same reference-counted pointer.
    const std::string index = node.GetString("AtlasSource", std::string());
    // An index of the object's own serves this construction only.
    RefCounterPtr<const impl::AtlasDataReader> reader =
        index.empty() ? &impl::TAtlasLoader::Instance().GetReader() : new impl::AtlasDataReader(ResourceLocator(index));

    std::string atlasPath;
    std::string packedRects;
    // False means the index does not list this picture, which sends construction to the tiled
    // fallback; true fills the atlas path and the serialized rectangles.
    if (reader->GetPackedData(effective, &atlasPath, &packedRects)) {
        RefCounterPtr<PackedImageRects> rects;
        try {
            rects = new PackedImageRects(packedRects);
        } catch (const Exception & failure) {
            // Rethrows the parse failure with the picture, the index it came from (the platform's
            // packed directory plus "/quads" when none was named) and the node's location
            // appended.
            throw Exception(failure.GetErrorMessage() + " The packed picture " + effective + " of " +
                            (index.empty() ? impl::TAtlasLoader::GetPackedDirectory(PlatformId(true)) + "/quads"
                                           : index) +
                            " is shown by " + node.GetName() + " (" + node.Where() + ").");
        }
        // Only the opaque-mask trait is read here; compression and blank-area keys do not apply to
        // packed pictures.
        const int traits = node.GetValue<bool>("WithOpaqueMask", false) ? c_TextureWithOpaqueMask : 0;
        AtlasLoaderFromCache loader(screen.GetGraphicFactory(), atlasPath);
        m_pPackedSprite = new PackedSprite(screen.GetRenderer(), *rects, loader, traits,
                                           node.GetValue<bool>("KeepSourceImage", false));
        LoadSettings(node, *m_pPackedSprite);
    } else {
        // Receives the source argument as given, not the resolved one.
        m_pFallback = new TTiledImage(screen, node, source, nullptr);
    }
    // This runs after either branch, so the censor is set on whichever sprite GetSprite returns.
    GetSprite()->Placement().SetPositionCensor(GetPositionCensor());
}

TPackedImage::~TPackedImage()
{
    // The fallback's tiled sprite was given this object as its censor too.
    ReleasePositionCensor(GetSprite(), GetPositionCensor());
}

void TPackedImage::LoadSettings(const SettingsNode & node, PackedSprite & sprite) const
{
    // Passes no framed sprite, so "StartFrame" is not read for packed pictures.
    LoadSpriteAppearance(node, sprite, nullptr, GetPositionCensor());
}

void TPackedImage::UpdateLocalizedResources()
{
    // Only the fallback reloads; a packed picture stays as it is when the language changes.
    if (m_pFallback) {
        m_pFallback->UpdateLocalizedResources();
    }
}

RefCounterPtr<TObject> TPackedImage::Clone() const
{
    return Clone(std::string());
}

RefCounterPtr<TPackedImage> TPackedImage::Clone(const std::string & source) const
{
    return new TPackedImage(GetScreen(), GetObjectNode(), source);
}

bool TPackedImage::IsPictureMissing() const
{
    // A packed picture never counts as missing; otherwise the source file is looked up in the
    // data.
    return !m_pPackedSprite && !ResourceLoader::Instance().Data().IsExisting(ResourceLocator(m_Source));
}

SpriteBase * TPackedImage::GetSprite() const
{
    if (m_pPackedSprite) {
        return m_pPackedSprite.Get();
    }
    // Reached only when the packed branch was not taken, so the fallback exists here.
    return m_pFallback->GetSprite();
}

TiledSprite * TPackedImage::GetTiledSprite() const
{
    return m_pFallback ? m_pFallback->GetSprite() : nullptr;
}

void impl::TPackedImageFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo,
                                       RefCounterPtr<TObjectBase> & out) const
{
    out = new TPackedImage(screen, node, std::string());
}

} // namespace zyn
