// Text layout, texture loading through the graphic cache, and the draw calls of a busy
// screen, on the recording back end (draw calls are the batcher's business, not the
// device's).
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/recording/RecordingWindow.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Random.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace zyn;

// A fresh data folder with fonts and pictures, a recording renderer, removed at the end.
class BenchData {
public:
    // Deletes every framework singleton first, then points the application data storage and the
    // resource loader at the temporary folder, whose GameData subfolders receive the fonts and
    // pictures.
    BenchData()
    {
        FrameworkSingletonFactory::DeleteAllObjects();
        FileSystem::Instance().CreateFolder(m_Folder.Path() + "/GameData/gfx/fonts");
        FileSystem::Instance().CreateFolder(m_Folder.Path() + "/GameData/gfx/pictures");
        ApplicationDataStorage::Instance().SetCustomLocation(m_Folder.Path());
        ResourceLoader::Instance().SetDataDirectory(m_Folder.Path());
        // The renderer is built on this window, so the window is created first.
        window = new impl::RecordingWindow(PointT<int>(1024, 768));
        renderer = new impl::RecordingRenderer(*window);
    }
    // The renderer is released before the window it was built on, and the singletons are deleted
    // before m_Folder, the last member destroyed, removes the files.
    ~BenchData()
    {
        renderer.Reset();
        window.Reset();
        FrameworkSingletonFactory::DeleteAllObjects();
    }

    // Turns a relative path such as gfx/fonts/Body.txt into its full location under the temporary
    // folder's GameData.
    std::string GameData(const std::string & relative) const { return m_Folder.Path() + "/GameData/" + relative; }

    // A font of the printable ASCII characters, 10 pixels apart, 20 high.
    void WriteFont(const std::string & name) const
    {
        // Each list becomes one Define line; the CharList entries are separated by spaces only,
        // and the other three lists use commas.
        std::string list = "Define CharList (";
        std::string widths = "Define WidthList (";
        std::string rects = "Define RectList (";
        std::string offsets = "Define OffsetList (";
        int index = 0;
        // Covers the 95 characters from space to tilde; for 'A', index 33 gives a width of 8 + 33
        // % 5 = 11 and the rectangle (330,0,9,20).
        for (char c = ' '; c <= '~'; ++c, ++index) {
            const std::string separator = index == 0 ? " " : ", ";
            list += " '" + std::string(1, c) + "'";
            widths += separator + std::to_string(8 + index % 5);
            rects += separator + "(" + std::to_string(index * 10) + ",0,9,20)";
            offsets += separator + "(0,0)";
        }
        std::ofstream(GameData("gfx/fonts/" + name + ".txt"))
            << list << " )\n" << widths << " )\n" << rects << " )\n" << offsets << " )\n";
        // index is 95 after the loop, so the picture is 950 by 20, wide enough for the last
        // rectangle at x 940, which is 9 wide.
        Image picture(index * 10, 20, e_PixelType::RGB8);
        picture.FillRandom();
        // The picture's name is the font name followed by an underscore and .jpg.
        ImageSaver::Instance().SaveImageToFile(GameData("gfx/fonts/" + name + "_.jpg"), picture, e_ImageEncoderId::Jpeg);
    }

    RefCounterPtr<impl::RecordingWindow> window;
    RefCounterPtr<impl::RecordingRenderer> renderer;

private:
    test::TempFolder m_Folder;
};

// About 1 KiB of text with colour tags and line breaks.
std::string Paragraph()
{
    std::string text;
    // Appends whole pieces until the text reaches 1,024 characters, so the result can run past
    // that by up to one piece; the pieces for i = 3, 10, 17 and so on get the colour tag, and a
    // {br} follows every eleventh piece (i = 10, 21, ...).
    for (int i = 0; text.size() < 1024; ++i) {
        text += i % 7 == 3 ? "{color:ff8000}coloured words{/color} " : "plain words of the story ";
        if (i % 11 == 10) {
            text += "{br}";
        }
    }
    return text;
}

void BM_LayoutParagraphWithTagsAndEvenLines(benchmark::State & state)
{
    BenchData data;
    data.WriteFont("Body");
    BitmapFontManager fonts(*data.renderer);
    RefCounterPtr<BitmapFont> font;
    // The name has no extension; WriteFont wrote Body.txt and Body_.jpg under gfx/fonts.
    fonts.GetFont("gfx/fonts/Body", font);
    RefCounterPtr<Text> text(new Text(*font, Paragraph(), false, PointT<float>(400, 0), c_TextEvenLines | c_TextAlignCenter,
                                      PointT<float>(1, 2)));
    for (auto _ : state) {
        // The string passed back is unchanged, so the time measured is what SetText does with the
        // same paragraph; reading the measured height keeps the result in use.
        text->SetText(text->GetText(), true);
        benchmark::DoNotOptimize(text->GetMeasuredHeight());
    }
    // Read once, after the loop, from the last layout.
    state.counters["lines"] = static_cast<double>(text->GetMeasuredLines() + 1);
}
BENCHMARK(BM_LayoutParagraphWithTagsAndEvenLines)->Unit(benchmark::kMicrosecond);

// Loads 1,000 distinct pictures through a cache while every texture stays in use, as a
// screen full of objects does; the collection must not walk the cache on every load.
void BM_LoadDistinctTexturesThroughTheCache(benchmark::State & state)
{
    BenchData data;
    // The value is 250 or 1000, from the two Arg registrations below.
    const int count = static_cast<int>(state.range(0));
    // One random 16 x 16 picture is saved under every name, so the pictures differ only in their
    // paths.
    Image picture(16, 16, e_PixelType::RGB8);
    picture.FillRandom();
    for (int i = 0; i < count; ++i) {
        ImageSaver::Instance().SaveImageToFile(data.GameData("gfx/pictures/p" + std::to_string(i) + ".jpg"), picture,
                                               e_ImageEncoderId::Jpeg);
    }
    for (auto _ : state) {
        // A new cache on each iteration, so no texture carries over from an earlier iteration.
        GraphicCache cache(*data.renderer);
        // Keeps every loaded texture referenced until the iteration ends.
        std::vector<RefCounterPtr<Texture>> held;
        held.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            RefCounterPtr<Texture> texture;
            // The locator leaves out .jpg, and its name matches the file saved above.
            cache.CreateTexture(0, ResourceLocator("gfx/pictures/p" + std::to_string(i)), 1u, texture);
            held.push_back(texture);
        }
        benchmark::DoNotOptimize(cache.GetTextureEntryCount());
    }
    // The items counted are textures loaded: count of them per iteration.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadDistinctTexturesThroughTheCache)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// Atlases of 256 x 256 made in memory.
class MemoryAtlasLoader : public AtlasLoader {
public:
    explicit MemoryAtlasLoader(Renderer & renderer) : m_Renderer(renderer) {}
    // Ignores the first argument and the image pointer; every atlas is a new random 256 x 256 RGBA
    // picture, made into a texture with c_TextureLeaveBlankAreas added to the requested traits.
    void LoadAtlas(int, int traits, RefCounterPtr<Texture> & texture, RefCounterPtr<Image> *) const override
    {
        Image picture(256, 256, e_PixelType::RGBA8);
        picture.FillRandom();
        m_Renderer.GetGraphicFactory().CreateTexture(traits | c_TextureLeaveBlankAreas, picture, 1u, texture);
    }

private:
    Renderer & m_Renderer;
};

// A 1024 x 768 picture cut into 256 x 256 rectangles over four atlases.
RefCounterPtr<PackedImageRects> Background()
{
    RefCounterPtr<PackedImageRects> rects(new PackedImageRects(1024, 768));
    // Four columns by three rows give 12 rectangles; the atlas index is (column + row) % 4, so x
    // 512, y 256 goes to atlas (2 + 1) % 4 = 3, and side-by-side or stacked neighbours never share
    // an atlas.
    for (int y = 0; y < 768; y += 256) {
        for (int x = 0; x < 1024; x += 256) {
            rects->AddRect(static_cast<unsigned>((x / 256 + y / 256) % 4), PackedImageRect{x, y, 0, 0, 256, 256, true});
        }
    }
    return rects;
}

void BM_DrawCallsOfABusyScreen(benchmark::State & state)
{
    BenchData data;
    // A fixed seed gives the same sprite positions on every run.
    Random::Seed(7);
    std::vector<RefCounterPtr<Texture>> textures;
    for (int t = 0; t < 8; ++t) {
        Image image(32, 32, e_PixelType::RGBA8);
        image.FillRandom();
        RefCounterPtr<Texture> texture;
        data.renderer->GetGraphicFactory().CreateTexture(c_TextureLeaveBlankAreas, image, 1u, texture);
        textures.push_back(texture);
    }
    std::vector<RefCounterPtr<Sprite>> sprites;
    for (int i = 0; i < 2000; ++i) {
        // i / 250 runs from 0 to 7, so each of the eight textures is shared by 250 consecutive
        // sprites.
        RefCounterPtr<Sprite> sprite(new Sprite(*data.renderer, *textures[static_cast<std::size_t>(i / 250)]));
        // x falls in 0 to 999 and y in 0 to 739.
        sprite->Placement().SetPosition(static_cast<float>(Random::Next() % 1000), static_cast<float>(Random::Next() % 740),
                                        e_ValueTerm::Term0);
        sprites.push_back(sprite);
    }
    BitmapFontManager fonts(*data.renderer);
    std::vector<RefCounterPtr<Text>> texts;
    for (int f = 0; f < 5; ++f) {
        const std::string name = "Font" + std::to_string(f);
        data.WriteFont(name);
        RefCounterPtr<BitmapFont> font;
        // Each font is requested by its path followed by the same ,FFE0C0 suffix.
        fonts.GetFont("gfx/fonts/" + name + ",FFE0C0", font);
        RefCounterPtr<Text> text(
            new Text(*font, Paragraph().substr(0, 300), false, PointT<float>(500, 0), 0, PointT<float>()));
        text->Placement().SetPosition(20.0f + 100.0f * static_cast<float>(f), 40.0f * static_cast<float>(f),
                                      e_ValueTerm::Term0);
        texts.push_back(text);
    }
    MemoryAtlasLoader loader(*data.renderer);
    const RefCounterPtr<PackedImageRects> background = Background();
    std::vector<RefCounterPtr<PackedSprite>> packed;
    for (int b = 0; b < 2; ++b) {
        // Two packed sprites built over the same 12 rectangles and the same loader.
        packed.push_back(new PackedSprite(*data.renderer, *background, loader, 0, false));
    }
    std::size_t calls = 0;
    for (auto _ : state) {
        // Clearing first leaves only this frame's calls in the draw log.
        data.renderer->ClearLogs();
        data.renderer->BeginScene();
        for (const auto & p : packed) {
            p->Render();
        }
        for (const auto & s : sprites) {
            s->Render();
        }
        for (const auto & t : texts) {
            t->Render();
        }
        data.renderer->EndScene();
        // Keeps the count from the last iteration's frame; every frame draws the same scene, so
        // one value stands for all of them.
        calls = data.renderer->GetDrawLog().size();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_DrawCallsOfABusyScreen)->Unit(benchmark::kMillisecond);

} // namespace
