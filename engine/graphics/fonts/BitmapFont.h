#pragma once

#include "engine/graphics/fonts/BitmapFontImpl.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class BitmapFontDrawer;
class Renderer;

// A named font with its own colour; fonts of one resolved path share their data.
class BitmapFont : public virtual RefCounter {
public:
    BitmapFont(impl::BitmapFontImplManager & manager, const std::string & name, const Color & color);
    BitmapFont(const BitmapFont & other);
    BitmapFont & operator=(const BitmapFont &) = delete;
    ~BitmapFont() override;

    Renderer & GetRenderer() const { return m_pManager->GetRenderer(); }
    const std::string & GetFontName() const { return m_pFont->GetPath(); }
    // Equal for two fonts exactly when they share their data.
    const void * GetFontId() const { return m_pFont; }
    const Color & GetColor() const { return m_Color; }
    bool IsCharAvailable(char16_t code) const { return m_pFont->FindChar(code) != nullptr; }
    // Every code in code order as UTF-8, a blank after each tenth character of the text.
    std::string GetAllCharsString() const;
    // A drawer in the font's colour.
    void CreateFontDrawer(const PointT<float> & charOffsets, RefCounterPtr<BitmapFontDrawer> & out);
    const impl::BitmapFontImpl & GetFontData() const { return *m_pFont; }

private:
    RefCounterPtr<impl::BitmapFontImplManager> m_pManager;
    impl::BitmapFontImpl * m_pFont;
    Color m_Color;
};

// Hands out fonts by their spec ("Name" or "Name,RRGGBB"), loading each font's data once.
class BitmapFontManager {
public:
    explicit BitmapFontManager(Renderer & renderer);

    // A new font object each call. Throws when the font cannot be found or loaded.
    void GetFont(const std::string & spec, RefCounterPtr<BitmapFont> & out);
    // Frees the data of fonts nobody uses.
    void ClearCache() { m_pManager->ReleaseUnused(); }
    impl::BitmapFontImplManager & GetImplManager() const { return *m_pManager; }

private:
    RefCounterPtr<impl::BitmapFontImplManager> m_pManager;
};

} // namespace zyn
