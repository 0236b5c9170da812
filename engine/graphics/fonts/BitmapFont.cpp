/*
 * Font objects that share loaded font data through the manager. Construction acquires the data by
 * name, a copy adds a user, and destruction removes one, so the manager can free data nobody uses.
 */
#include "engine/graphics/fonts/BitmapFont.h"

#include "engine/graphics/fonts/BitmapFontDrawer.h"
#include "engine/runtime/CharConv.h"

namespace zyn {

BitmapFont::BitmapFont(impl::BitmapFontImplManager & manager, const std::string & name, const Color & color)
    : m_pManager(&manager), m_pFont(&manager.Acquire(name)), m_Color(color)
{
}

BitmapFont::BitmapFont(const BitmapFont & other)
    : VirtualRefCounter(), m_pManager(other.m_pManager), m_pFont(other.m_pFont), m_Color(other.m_Color)
{
    // Each copy counts as one more user, balanced by the destructor.
    m_pManager->AddUser(*m_pFont);
}

BitmapFont::~BitmapFont()
{
    m_pManager->RemoveUser(*m_pFont);
}

std::string BitmapFont::GetAllCharsString() const
{
    std::string text;
    std::size_t length = 0;
    for (const impl::BitmapChar & c : m_pFont->GetChars()) {
        text += CharConv::WToU8(std::u16string(1, static_cast<char16_t>(c.code)));
        // length counts the blanks too, so blanks follow characters 10, 19, 28 and so on.
        if (++length % 10 == 0) {
            text += ' ';
            ++length;
        }
    }
    return text;
}

void BitmapFont::CreateFontDrawer(const PointT<float> & charOffsets, RefCounterPtr<BitmapFontDrawer> & out)
{
    out = new BitmapFontDrawer(*this, charOffsets);
}

BitmapFontManager::BitmapFontManager(Renderer & renderer) : m_pManager(new impl::BitmapFontImplManager(renderer)) {}

void BitmapFontManager::GetFont(const std::string & spec, RefCounterPtr<BitmapFont> & out)
{
    std::string name;
    Color color;
    // Splits the spec into a name and a colour; each call builds a new font object over shared
    // data.
    ParseFontSpec(spec, name, color);
    out = new BitmapFont(*m_pManager, name, color);
}

} // namespace zyn
