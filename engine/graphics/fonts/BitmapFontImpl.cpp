/*
 * Loads a bitmap font from a text description and its picture, repacks the character pictures into
 * power-of-two textures, and answers lookups by character code. Load reads the description and
 * fails on one that does not read, finds the picture, and FromDescription drops each character
 * whose rectangle does not fit, reporting it. The constructor then calls Repack, which gives each
 * character its texture index and a rect within that texture, and then Complete, which sorts by
 * code and adds a space and a line break; FindChar's binary search relies on that order. The
 * manager shares loaded fonts by their lowercased resolved path, counts their users and drops
 * unused ones before it loads another.
 */
#include "engine/graphics/fonts/BitmapFontImpl.h"

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsNode.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FilePath.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/PowerOfTwo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zyn::impl {

namespace {

// Orders by code alone; Complete's sorting and inserting and FindChar's binary search all use this
// one order.
bool CodeLess(const BitmapChar & a, const BitmapChar & b)
{
    return a.code < b.code;
}

std::string JoinPath(const std::string & folder, const std::string & name)
{
    // An empty folder gives the name alone, with no leading "/".
    return folder.empty() ? name : folder + "/" + name;
}

bool ResourceExists(const std::string & path)
{
    // A path that is not a valid locator string counts as absent, and IsExisting is never asked
    // about it.
    return ResourceLocator::IsValidLocatorString(path) &&
           ResourceLoader::Instance().Data().IsExisting(ResourceLocator(path));
}

} // namespace

std::unique_ptr<BitmapFontImpl> BitmapFontImpl::Load(Renderer & renderer, const std::string & path)
{
    const std::string descriptionPath = path + ".txt";
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::Instance().Data().OpenDataStream(ResourceLocator(descriptionPath), stream)) {
        ExceptionStream() << "Bitmap font txt file does not exist: " << descriptionPath << "." << zyn::ExceptionStreamEnd;
    }
    std::string text;
    stream->ReadAll(text);
    // The reader does not treat a byte order mark as blank, so one left in place would join the
    // first word and hide a "Define" at the very start.
    CharConv::RemoveBOM(text);
    const BitmapFontDescription description(text, descriptionPath);
    if (!description.IsRead()) {
        // The failure names the font as every other failure of a font does, with the byte where
        // reading stopped; the line and the reason, which the maker needs to mend the file, go
        // to the log as every mistake in the data does.
        DataMistakes::Report(descriptionPath + ", line " + std::to_string(description.GetFailLine()) + ": " +
                             description.GetFailure() + ".");
        Fail(path, "Failed at position: " + std::to_string(description.GetFailPosition()) + ".");
    }
    std::string folder;
    std::string name;
    FilePath::SplitPath(path, &folder, &name);
    // A missing picture leaves the font loadable on the placeholder, which the loader logs.
    ImageResourceLoader & images = ResourceLoader::Instance().Image();
    RefCounterPtr<Image> picture;
    bool absent = false;
    // Tries "gfx/fonts/Big_" first for the path "gfx/fonts/Big"; only when that is absent does it
    // try "gfx/fonts/_Big".
    images.LoadImageW(ResourceLocator(path + "_"), picture, &absent);
    if (absent) {
        images.LoadImageW(ResourceLocator(JoinPath(folder, "_" + name)), picture);
    }
    return FromDescription(renderer, path, description, *picture);
}

std::unique_ptr<BitmapFontImpl> BitmapFontImpl::FromDescription(Renderer & renderer, const std::string & path,
                                                                const BitmapFontDescription & description,
                                                                const Image & picture)
{
    for (const std::string & mistake : description.GetMistakes()) {
        DataMistakes::Report(mistake);
    }
    const std::vector<std::uint16_t> & leftOut = description.GetLeftOut();
    // Codes named in the data mistakes start out as already reported, so GetDisplayChar does not
    // warn about them a second time.
    std::set<char32_t> named(leftOut.begin(), leftOut.end());
    std::vector<BitmapChar> chars;
    // A rectangle outside the picture would read pixels that are not there; one wider than a
    // font texture has no row to stand in.
    const int textureWidth = GetRepackWidth(picture.GetWidth(), picture.GetHeight());
    const std::string shownPicture = std::to_string(picture.GetWidth()) + "x" + std::to_string(picture.GetHeight());
    for (std::size_t i = 0; i < description.GetChars().size(); ++i) {
        const BitmapChar & c = description.GetChars()[i];
        const bool inside = IsInside(c, picture);
        if (inside && c.rect.right - c.rect.left <= textureWidth) {
            chars.push_back(c);
            continue;
        }
        named.insert(c.code);
        // i is the index into GetChars, which is the index UnfitMistake expects, because the
        // description keeps its kept characters and rect lines in parallel.
        DataMistakes::Report(description.UnfitMistake(
            i, inside ? "is wider than a font texture of " + std::to_string(textureWidth) + " pixels"
                      : "lies outside the font picture of " + shownPicture + " pixels"));
    }
    return std::make_unique<BitmapFontImpl>(renderer, path, std::move(chars), picture, std::move(named));
}

bool BitmapFontImpl::IsInside(const BitmapChar & c, const Image & picture)
{
    const RectT<int> & r = c.rect;
    // A negative width or height (right < left or bottom < top) also counts as outside.
    return r.left >= 0 && r.top >= 0 && r.right <= picture.GetWidth() && r.bottom <= picture.GetHeight() &&
           r.right >= r.left && r.bottom >= r.top;
}

BitmapFontImpl::BitmapFontImpl(Renderer & renderer, const std::string & path, std::vector<BitmapChar> chars,
                               const Image & picture, std::set<char32_t> named)
    : m_pRenderer(&renderer), m_Path(path), m_Chars(std::move(chars)), m_ReportedMissing(std::move(named))
{
    m_Space.code = 32;
    // Every row of a sheet is one full picture height tall, so the line height is that height.
    m_LineHeight = static_cast<float>(picture.GetHeight());
    Repack(picture);
    Complete();
}

void BitmapFontImpl::Fail(const std::string & path, const std::string & reason)
{
    ExceptionStream() << "Invalid bitmap font txt file: " << path << ". " << reason << zyn::ExceptionStreamEnd;
}

int BitmapFontImpl::GetRepackWidth(int pictureWidth, int lineHeight)
{
    // Starts at 512, or at the line height's power of two when that is larger, and doubles only up
    // to 1024 while the square is smaller than the picture's area: height 100 and width 5000 give
    // 512² = 262144 < 500000, so 1024.
    int width = std::max(512, PowerOfTwoAtLeast(lineHeight));
    while (width < 1024 && static_cast<long long>(width) * width < static_cast<long long>(lineHeight) * pictureWidth) {
        width *= 2;
    }
    return width;
}

void BitmapFontImpl::Repack(const Image & picture)
{
    const int height = picture.GetHeight();
    // A zero height would make the division for rowsPerTexture below divide by zero.
    if (height <= 0) {
        Fail(m_Path, "The font picture has no height.");
    }
    for (const BitmapChar & c : m_Chars) {
        if (!IsInside(c, picture)) {
            Fail(m_Path, "A character rectangle lies outside the font picture.");
        }
    }
    const int width = GetRepackWidth(picture.GetWidth(), height);
    // width is at least the line height's power of two, so there is always at least one row: 512 /
    // 40 = 12.
    const int rowsPerTexture = width / height;

    // Runs: consecutive characters whose pictures fit one texture row together.
    struct Run {
        std::size_t first;
        std::size_t end;
        int left;
        int right;
    };
    std::vector<Run> runs;
    // Greedy over the characters in description order: a run grows while the union of its
    // horizontal spans stays within one texture width, and a character that would widen it too far
    // starts the next run.
    for (std::size_t i = 0; i < m_Chars.size();) {
        Run run{i, i + 1, m_Chars[i].rect.left, m_Chars[i].rect.right};
        if (run.right - run.left > width) {
            Fail(m_Path, "A character is wider than the font texture.");
        }
        while (run.end < m_Chars.size()) {
            const RectT<int> & r = m_Chars[run.end].rect;
            const int left = std::min(run.left, r.left);
            const int right = std::max(run.right, r.right);
            if (right - left > width) {
                break;
            }
            run.left = left;
            run.right = right;
            ++run.end;
        }
        runs.push_back(run);
        i = run.end;
    }

    GraphicFactory & factory = m_pRenderer->GetGraphicFactory();
    for (std::size_t next = 0; next < runs.size();) {
        const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(rowsPerTexture), runs.size() - next);
        // Sheets keep power-of-two heights: 12 rows of 40 pixels (480) give 512, and 3 rows (120)
        // give 128.
        const int sheetHeight = PowerOfTwoAtLeast(static_cast<long long>(rows) * height);
        CheckSheetSize(picture, width, sheetHeight);
        RefCounterPtr<Image> sheet(new Image(width, sheetHeight, picture.GetPixelType()));
        // Zeroed so that space outside the copied rows holds no leftover data.
        sheet->FillWithZeroes();
        // The index of the texture about to be pushed for this sheet.
        const auto imageIndex = static_cast<std::int32_t>(m_Textures.size());
        for (std::size_t k = 0; k < rows; ++k, ++next) {
            const Run & run = runs[next];
            const int top = static_cast<int>(k) * height;
            // Each row takes the picture's full height across the run's columns, so a character
            // keeps its own vertical place within the row.
            if (!sheet->CopyPixels(picture, RectT<int>(run.left, 0, run.right, height), PointT<int>(0, top))) {
                Fail(m_Path, "The font picture cannot be copied into a texture.");
            }
            for (std::size_t c = run.first; c < run.end; ++c) {
                m_Chars[c].imageIndex = imageIndex;
                // Moves rect into the sheet: (130,5,150,35) in a run starting at x 120, placed in
                // row 2 with height 40, becomes (10,85,30,115).
                m_Chars[c].rect = m_Chars[c].rect.Offset(PointT<int>(-run.left, top));
            }
        }
        RefCounterPtr<Texture> texture;
        factory.CreateTexture(0, *sheet, 1u, texture);
        m_Textures.push_back(texture);
    }
}

// The sheet's side follows the picture's height: a tall picture of a few bytes would
// otherwise ask for a sheet of gigabytes. Sheets stay within the renderer's largest texture
// and the pixel count the picture decoders accept.
void BitmapFontImpl::CheckSheetSize(const Image & picture, int width, int height) const
{
    // The largest side is the smaller of the renderer's texture limit and the decoders' side
    // limit.
    const long long side = std::min<long long>(m_pRenderer->GetGraphicFactory().GetMaxTextureSize(),
                                               ImageFormatDecoder::c_MaxSide);
    const long long pixels = ImageFormatDecoder::c_MaxPixels;
    if (width > side || height > side || static_cast<long long>(width) * height > pixels) {
        const std::string & name = picture.GetImageName();
        Fail(m_Path, "The font picture " + (name.empty() ? std::string() : "\"" + name + "\" ") + "of " +
                         std::to_string(picture.GetWidth()) + "x" + std::to_string(picture.GetHeight()) +
                         " pixels needs a texture of " + std::to_string(width) + "x" + std::to_string(height) +
                         ", beyond the largest of " + std::to_string(side) + " pixels a side and " +
                         std::to_string(pixels) + " pixels.");
    }
}

void BitmapFontImpl::Complete()
{
    // The stable sort keeps description order among duplicate codes, so FindChar's lower_bound
    // returns the first of them.
    std::stable_sort(m_Chars.begin(), m_Chars.end(), CodeLess);
    double sum = 0.0;
    for (const BitmapChar & c : m_Chars) {
        sum += c.advance;
    }
    const double mean = m_Chars.empty() ? 0.0 : sum / static_cast<double>(m_Chars.size());
    if (const BitmapChar * space = FindChar(u' ')) {
        m_Space = *space;
    } else {
        m_Space = BitmapChar();
        m_Space.code = 32;
        // With no space in the font, one is made without a picture and with five eighths of the
        // mean advance, rounded: a mean of 12 gives floor(7.5 + 0.5) = 8.
        m_Space.advance = static_cast<std::int32_t>(std::floor(mean * 0.625 + 0.5));
        // upper_bound keeps m_Chars sorted for FindChar.
        m_Chars.insert(std::upper_bound(m_Chars.begin(), m_Chars.end(), m_Space, CodeLess), m_Space);
    }
    if (!FindChar(u'\n')) {
        // The line break copies the space, picture and advance included, under code 10.
        BitmapChar lineBreak = m_Space;
        lineBreak.code = 10;
        m_Chars.insert(std::upper_bound(m_Chars.begin(), m_Chars.end(), lineBreak, CodeLess), lineBreak);
    }
}

const BitmapChar * BitmapFontImpl::FindChar(char16_t code) const
{
    BitmapChar key;
    key.code = code;
    const auto found = std::lower_bound(m_Chars.begin(), m_Chars.end(), key, CodeLess);
    return found != m_Chars.end() && found->code == code ? &*found : nullptr;
}

const BitmapChar & BitmapFontImpl::GetDisplayChar(char32_t code) const
{
    if (code <= 0xFFFF) {
        if (const BitmapChar * c = FindChar(static_cast<char16_t>(code))) {
            return *c;
        }
    }
    // Control characters are layout, never drawn.
    if (code >= U' ' && m_ReportedMissing.insert(code).second) {
        char hex[12];
        std::snprintf(hex, sizeof(hex), "%04X", static_cast<unsigned>(code));
        WriteFrameworkRecord(e_LogRecord::Warning,
                             "The font " + m_Path + " has no character U+" + hex +
                                 "; it is drawn as the font's stand-in (\"?\" where it has one).");
    }
    for (const char16_t replacement : u"?*%#-") {
        if (replacement == 0) {
            break;
        }
        if (const BitmapChar * c = FindChar(replacement)) {
            return *c;
        }
    }
    // Complete always sets m_Space, so there is always something to return.
    return m_Space;
}

BitmapFontImpl & BitmapFontImplManager::Acquire(const std::string & name)
{
    const std::string path = ResolveFontPath(name);
    // The lowercased key lets names that differ only in case share one loaded font.
    const std::string key = CharConv::ToLower(path);
    for (Entry & entry : m_Entries) {
        if (entry.key == key) {
            ++entry.users;
            return *entry.font;
        }
    }
    // Fonts whose user count fell to zero stay loaded until another font is loaded; references to
    // them become invalid once they are released here.
    ReleaseUnused();
    Entry entry;
    entry.key = key;
    entry.users = 1;
    entry.font = BitmapFontImpl::Load(*m_pRenderer, path);
    // Entries hold their fonts through unique_ptr, so references returned earlier stay valid when
    // m_Entries grows.
    m_Entries.push_back(std::move(entry));
    return *m_Entries.back().font;
}

void BitmapFontImplManager::ChangeUsers(const BitmapFontImpl & font, int change)
{
    for (Entry & entry : m_Entries) {
        if (entry.font.get() == &font) {
            // A font that is not found changes nothing; the count is not checked against going
            // below zero.
            entry.users += change;
            return;
        }
    }
}

void BitmapFontImplManager::ReleaseUnused()
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry & e) { return e.users == 0; }),
                    m_Entries.end());
}

std::string BitmapFontImplManager::ResolveFontPath(const std::string & name)
{
    std::string folder;
    std::string file;
    FilePath::SplitPath(name, &folder, &file);
    // A bare name is looked for in the project fonts first, then in the framework fonts.
    const std::vector<std::string> folders =
        folder.empty() ? std::vector<std::string>{"gfx/project/fonts", "gfx/framework/fonts"}
                       : std::vector<std::string>{folder};
    const std::string substitution =
        EasySettings("framework/FontSubstitution")->GetString(ResourceLoader::Instance().GetLanguageId(), std::string());
    for (const std::string & f : folders) {
        // In each folder the language's substitution subfolder comes before the plain file: "Big"
        // with substitution "ru" tries gfx/project/fonts/ru/Big, gfx/project/fonts/Big,
        // gfx/framework/fonts/ru/Big, then gfx/framework/fonts/Big.
        if (!substitution.empty() && ResourceExists(JoinPath(JoinPath(f, substitution), file))) {
            return JoinPath(JoinPath(f, substitution), file);
        }
        if (ResourceExists(JoinPath(f, file))) {
            return JoinPath(f, file);
        }
    }
    ExceptionStream() << "Bitmap font does not exist: " << name << "." << zyn::ExceptionStreamEnd;
}

} // namespace zyn::impl
