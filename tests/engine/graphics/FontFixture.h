#pragma once

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/BitmapFontDrawer.h"

#include "support/GameDataFolder.h"
#include "support/RecordingFixture.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn::test {

// A recording renderer, a fresh data folder and, in it, the font "gfx/fonts/Fixed": every
// printable ASCII character advances 10 pixels, the line height is 20.
class FontFixture : public testing::Test {
protected:
    FontFixture() : m_Fonts(*m_Setup.renderer)
    {
        WriteFixedFont(m_Data, "gfx/fonts/Fixed", PrintableAscii());
        m_Fonts.GetFont("gfx/fonts/Fixed", m_pFont);
    }

    // The characters as ASCII text.
    static std::string Chars(const BitmapString & chars)
    {
        std::string text;
        for (const impl::BitmapChar * c : chars) {
            text += static_cast<char>(c->code);
        }
        return text;
    }

    GameDataFolder m_Data;
    RecordingSetup m_Setup;
    BitmapFontManager m_Fonts;
    RefCounterPtr<BitmapFont> m_pFont;
};

} // namespace zyn::test
