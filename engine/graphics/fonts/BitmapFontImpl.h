#pragma once

#include "engine/graphics/fonts/BitmapFontDescription.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/RefCounter.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zyn::impl {

// The loaded data of one font: its characters sorted by code and its picture repacked into
// power-of-two textures.
class BitmapFontImpl {
public:
    // Loads path + ".txt" and the font picture "path_" (else "_name" in the same folder; when
    // both are missing, the placeholder picture). Throws for a missing description or one
    // that does not read, naming the file, or the font and where reading stopped (the log
    // then names the file, the line and why).
    static std::unique_ptr<BitmapFontImpl> Load(Renderer & renderer, const std::string & path);
    // The font of the description's characters that the picture can show: the description's
    // mistakes are logged (DataMistakes), and so is each character whose rectangle lies
    // outside the picture or is wider than a font texture, which is left out.
    static std::unique_ptr<BitmapFontImpl> FromDescription(Renderer & renderer, const std::string & path,
                                                           const BitmapFontDescription & description,
                                                           const Image & picture);
    // From characters in list order (rectangles in the picture) and the font picture. The
    // codes named were told of with the mistake that left them out, and are not told of again
    // as characters that the font lacks.
    BitmapFontImpl(Renderer & renderer, const std::string & path, std::vector<BitmapChar> chars, const Image & picture,
                   std::set<char32_t> named = {});
    BitmapFontImpl(const BitmapFontImpl &) = delete;
    BitmapFontImpl & operator=(const BitmapFontImpl &) = delete;

    const std::string & GetPath() const { return m_Path; }
    Renderer & GetRenderer() const { return *m_pRenderer; }
    float GetLineHeight() const { return m_LineHeight; }
    const std::vector<RefCounterPtr<Texture>> & GetTextures() const { return m_Textures; }
    const std::vector<BitmapChar> & GetChars() const { return m_Chars; }
    // The character of the code, or null.
    const BitmapChar * FindChar(char16_t code) const;
    // The character that shows the code point: itself, else the first of "?*%#-" the font has,
    // else the space. A character that the font lacks is logged as a warning once, naming the
    // font. The font holds characters of the basic plane only, so any other shows the stand-in.
    const BitmapChar & GetDisplayChar(char32_t code) const;
    const BitmapChar & GetSpaceChar() const { return m_Space; }

    // Texture sides, images and the characters' places in them for a picture of the given
    // size: rows of at most the texture width, as many rows a texture as fit.
    static int GetRepackWidth(int pictureWidth, int lineHeight);

private:
    // Whether the character's rectangle lies inside the picture, and is not turned inside out.
    static bool IsInside(const BitmapChar & c, const Image & picture);
    void Repack(const Image & picture);
    void CheckSheetSize(const Image & picture, int width, int height) const;
    void Complete();
    // Throws the failure of the font at path, for the reason.
    [[noreturn]] static void Fail(const std::string & path, const std::string & reason);

    RefCounterPtr<Renderer> m_pRenderer;
    std::string m_Path;
    std::vector<BitmapChar> m_Chars;
    BitmapChar m_Space;
    float m_LineHeight = 0.0f;
    std::vector<RefCounterPtr<Texture>> m_Textures;
    mutable std::set<char32_t> m_ReportedMissing;
};

// The loaded fonts by resolved path (lower case), each with the number of fonts using it.
class BitmapFontImplManager : public virtual RefCounter {
public:
    explicit BitmapFontImplManager(Renderer & renderer) : m_pRenderer(&renderer) {}

    Renderer & GetRenderer() const { return *m_pRenderer; }
    // The data of a font name, loaded on first use; counts one more user.
    BitmapFontImpl & Acquire(const std::string & name);
    // One more (AddUser) or one fewer (RemoveUser) user of loaded data.
    void AddUser(const BitmapFontImpl & font) { ChangeUsers(font, 1); }
    void RemoveUser(const BitmapFontImpl & font) { ChangeUsers(font, -1); }
    // Deletes the data that no font uses.
    void ReleaseUnused();
    std::size_t GetLoadedCount() const { return m_Entries.size(); }

    // The path of a font name: its own folder, else the project's and then the framework's
    // fonts folder, each with the language's substitution folder first.
    static std::string ResolveFontPath(const std::string & name);

private:
    struct Entry {
        std::string key;
        int users = 0;
        std::unique_ptr<BitmapFontImpl> font;
    };

    void ChangeUsers(const BitmapFontImpl & font, int change);

    RefCounterPtr<Renderer> m_pRenderer;
    std::vector<Entry> m_Entries;
};

} // namespace zyn::impl
