/*
 * Lays a string out in a box with a bitmap font and draws it. MeasuredText turns the prepared
 * string into runs: Tokenize cuts it into words, blank runs and line breaks, SplitAtTags strips
 * colour tags into coloured pieces, Break wraps the pieces into lines, and Place trims, aligns and
 * measures each line into runs of converted characters. Text owns one MeasuredText, built lazily
 * and rebuilt whenever its text, font or box changes. Render draws its runs in their colours, up
 * to the character limit.
 */
#include "engine/graphics/fonts/Text.h"

#include "engine/graphics/fonts/FitText.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/platform/RunHook.h"
#include "engine/resources/Locale.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextMacros.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <cctype>

namespace zyn {

namespace {

const std::string c_ColorTag = "{color:";
const std::string c_ColorEndTag = "{/color";

bool IsNoColor(const Color & c)
{
    return c == Color::NoColor();
}

// compare yields non-zero when fewer than tag.size() characters remain, so a partial tag at the
// end never matches.
bool TagAt(const std::string & text, std::size_t pos, const std::string & tag)
{
    return text.compare(pos, tag.size(), tag) == 0;
}

// Every character outside the colour tags in upper case; the tags keep their case.
std::string ToCapitals(const std::string & text)
{
    std::string result;
    std::size_t start = 0;
    // Each colour or end tag reaches to its '}', or to the end of the text when it is unclosed;
    // the text before it is raised and the tag is copied as it is. A '{' that starts no such tag
    // stays in the raised text.
    for (std::size_t p = text.find('{'); p != std::string::npos; p = text.find('{', p + 1)) {
        if (!TagAt(text, p, c_ColorTag) && !TagAt(text, p, c_ColorEndTag)) {
            continue;
        }
        const std::size_t q = text.find('}', p);
        const std::size_t end = q == std::string::npos ? text.size() : q + 1;
        result += CharConv::ToUpper(text.substr(start, p - start)) + text.substr(p, end - p);
        start = end;
        // Resumes the search just after the tag, since the loop adds one.
        p = end - 1;
    }
    return result + CharConv::ToUpper(text.substr(std::min(start, text.size())));
}

bool UseCapitals(unsigned style)
{
    if ((style & c_TextCapitals) != 0) {
        return true;
    }
    // Without the style flag, the current language decides, so a language written only in capitals
    // shows every text raised.
    LanguageSettings settings;
    Locale::Instance().GetLanguageSettings(ResourceLoader::Instance().GetLanguageId(), settings);
    return settings.OnlyCapitals;
}

// The end of the word at start: the next blank or line break, or just after a "/" outside a
// tag that a letter follows, so that a long path can break between its folders (but a
// number such as "3/9" stays whole). Within a path, a folder's name can also break after a
// "-" between letters or digits, as the long generated names of folders have them.
std::size_t WordEnd(const std::string & text, std::size_t start)
{
    const auto alphanumeric = [&text](std::size_t i) {
        return i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])) != 0;
    };
    bool inTag = false;
    // In a path when a "/" comes earlier in the same blank-separated word.
    const std::size_t blank = start == 0 ? std::string::npos : text.find_last_of(" \n", start - 1);
    const std::size_t wordStart = blank == std::string::npos ? 0 : blank + 1;
    bool inPath = text.find('/', wordStart) < start;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\n') {
            return i;
        }
        // '{' starts a tag, and every character after it up to, but not including, '}' is inside
        // it.
        inTag = c == '{' || (inTag && c != '}');
        const bool digitFollows = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        // Example: "a/b-c" gives "a/" here; from 2, the '/' earlier in the word sets inPath, so
        // the '-' at 3 ends "b-" and "c" is left. In "3/9" the digit after the slash keeps the
        // number whole.
        if (c == '/' && !inTag && i + 1 < text.size() && !digitFollows) {
            return i + 1;
        }
        inPath = inPath || (c == '/' && !inTag);
        if (c == '-' && inPath && !inTag && i > start && alphanumeric(i - 1) && alphanumeric(i + 1)) {
            return i + 1;
        }
    }
    return text.size();
}

// A line break on its own, a run of blanks, or a word.
void Tokenize(const std::string & text, std::vector<std::string> & tokens)
{
    // Each token is at least one character long, since WordEnd at a non-blank character always
    // returns past it, so the loop always advances.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i + 1;
        if (text[i] == ' ') {
            end = text.find_first_not_of(' ', i);
        } else if (text[i] != '\n') {
            end = WordEnd(text, i);
        }
        // A run of blanks that reaches the end gets npos from find_first_not_of, which is clamped
        // here.
        end = std::min(end, text.size());
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
}

// The rectangle that holds every line that has characters; empty when none has.
RectT<float> InkOf(const impl::MeasuredText & measured)
{
    RectT<float> ink;
    bool found = false;
    // Runs without characters, such as a line left empty by trimming, have a rectangle but add no
    // ink.
    for (const impl::TextRun & run : measured.GetRuns()) {
        if (run.chars.empty()) {
            continue;
        }
        ink = found ? ink.Union(run.rect) : run.rect;
        found = true;
    }
    return ink;
}

} // namespace

namespace impl {

MeasuredText::MeasuredText(BitmapFontDrawer & drawer, const std::string & text, bool plain, unsigned style,
                           const PointT<float> & box)
    : m_pDrawer(&drawer), m_Text(text), m_Box(box), m_MeasuredSize(box), m_Style(style), m_Plain(plain)
{
    // Capitals are applied before anything is measured, so widths are those of the raised letters;
    // colour tags keep their case so that their values still read.
    const std::string t = UseCapitals(style) ? ToCapitals(text) : text;
    const float mean = Place(t, box.x);
    // With even lines, the text is laid out again, wrapping at the mean line width that Break
    // returned, so lines come out closer in width while the box still bounds each one. m_Runs
    // counts runs, so one line with a colour change also passes this test. The second Place
    // replaces runs, size and fit.
    if ((style & c_TextSingleLine) == 0 && (style & c_TextEvenLines) != 0 && m_Runs.size() > 1 && mean > 0.0f) {
        m_Runs.clear();
        Place(t, mean);
    }
}

float MeasuredText::MeasureWidth(const std::string & text) const
{
    PointT<float> size;
    m_pDrawer->MeasureString(text, size);
    return size.x;
}

// Cuts one token at its colour tags into pieces without the tags, each with the colour in effect
// over it. colour carries the running colour in and out, so a tag in one word colours the words
// after it.
void MeasuredText::SplitAtTags(const std::string & token, Color & colour, std::vector<TextPiece> & pieces) const
{
    const auto addPiece = [&](std::size_t from, std::size_t to, const Color & c) {
        if (to > from) {
            pieces.push_back(TextPiece{token.substr(from, to - from), false, c});
        }
    };
    std::size_t textStart = 0;
    std::size_t p = token.find('{');
    while (p != std::string::npos) {
        const bool colorTag = TagAt(token, p, c_ColorTag);
        // A '{' that starts no tag stays in the text, and the search moves past it.
        if (!colorTag && !TagAt(token, p, c_ColorEndTag)) {
            if (p + 1 >= token.size()) {
                break;
            }
            p = token.find('{', p + 1);
            continue;
        }
        const std::size_t q = token.find('}', p);
        const Color before = colour;
        if (colorTag) {
            const std::size_t valueStart = p + c_ColorTag.size();
            const std::size_t valueEnd = q == std::string::npos ? token.size() : q;
            Color read;
            // A value that does not read leaves the colour as it was.
            if (FromXml(token.substr(valueStart, valueEnd - valueStart), read)) {
                colour = read;
            }
        } else {
            colour = Color::NoColor();
        }
        // Text before the tag keeps the colour that held before it.
        addPiece(textStart, p, before);
        // An unclosed tag runs to the end of the token, and a tag closed by the last character
        // leaves nothing after it.
        if (q == std::string::npos || q + 1 >= token.size()) {
            return;
        }
        textStart = q + 1;
        p = token.find('{', textStart);
    }
    addPiece(textStart, token.size(), colour);
}

// Each line in list starts with a piece whose startsLine is set; lines counts those pieces, and
// meanWidth is the largest mean line width of any paragraph.
void MeasuredText::Break(const std::string & text, float wrapWidth, std::vector<TextPiece> & list, int & lines,
                         float & meanWidth) const
{
    list.clear();
    lines = 0;
    meanWidth = 0.0f;
    // Plain single-line text is one piece as it stands: no tags are read and nothing wraps.
    if (m_Plain && (m_Style & c_TextSingleLine) != 0) {
        list.push_back(TextPiece{text, true, Color::NoColor()});
        lines = 1;
        meanWidth = MeasureWidth(text);
        return;
    }
    const float boxWidth = m_Box.x;
    TextPiece cur{std::string(), true, Color::NoColor()};
    float lineLength = 0.0f;
    Color running = Color::NoColor();
    float paragraphSum = 0.0f;
    int paragraphLines = 0;
    // An empty line start is dropped when the next line starts: a blank run that wrapped onto
    // a line of its own disappears, and a text does not begin with an empty line.
    const auto close = [&](const TextPiece & piece) {
        if (!list.empty() && list.back().startsLine && TrimString(" ", list.back().text).empty() && piece.startsLine) {
            list.pop_back();
            --lines;
        }
        list.push_back(piece);
        if (piece.startsLine) {
            ++lines;
            ++paragraphLines;
        }
    };
    const auto mean = [&](float sum) { return paragraphLines > 0 ? sum / static_cast<float>(paragraphLines) : sum; };

    std::vector<std::string> tokens;
    Tokenize(text, tokens);
    for (const std::string & token : tokens) {
        std::vector<TextPiece> pieces;
        SplitAtTags(token, running, pieces);
        // A token of tags alone yields no piece, but its colour change has already gone into
        // running.
        if (pieces.empty()) {
            continue;
        }
        float width = 0.0f;
        for (const TextPiece & piece : pieces) {
            width += MeasureWidth(piece.text);
        }
        const bool lineBreak = token == "\n";
        const float length = lineLength + width;
        // A token overflows when it would push a non-empty line past the box, or, when wrapping
        // narrower than the box, once the line has already reached wrapWidth. Example: with box
        // 100, wrap 60 and a line at 62, the next token starts a new line even if it would fit the
        // box.
        const bool overflow =
            (length > boxWidth && lineLength > 0.0f) || (boxWidth > wrapWidth && lineLength >= wrapWidth);
        std::size_t first = 0;
        // Single-line style appends every token, line breaks included, to the current line.
        if ((m_Style & c_TextSingleLine) != 0 || !(lineBreak || overflow)) {
            lineLength = length;
            // Leading pieces in the current colour merge into cur; the rest are handled below.
            while (first < pieces.size() && pieces[first].color == cur.color) {
                cur.text += pieces[first].text;
                ++first;
            }
        } else {
            close(cur);
            // The token that caused the break is counted in the paragraph's sum along with the
            // line it ends.
            paragraphSum += length;
            if (lineBreak) {
                // A line break ends the paragraph: its mean joins meanWidth and the next paragraph
                // counts afresh.
                meanWidth = std::max(meanWidth, mean(paragraphSum));
                paragraphLines = 0;
                paragraphSum = 0.0f;
            }
            lineLength = width;
            // The token's first piece starts the new line; for a line break this is the "\n"
            // piece, which Place trims away.
            cur = pieces[first++];
            cur.startsLine = true;
        }
        if (first < pieces.size()) {
            // For a colour change inside the token, cur is closed, the middle pieces go in as they
            // are, and the last piece becomes the open piece.
            close(cur);
            for (std::size_t i = first; i + 1 < pieces.size(); ++i) {
                list.push_back(pieces[i]);
            }
            cur = pieces.back();
        }
    }
    // The open piece is closed at the end unless it is empty, so a text of tags alone gives no
    // lines.
    if (!cur.text.empty()) {
        close(cur);
        meanWidth = std::max(meanWidth, mean(paragraphSum + lineLength));
    }
}

// Turns Break's pieces into positioned runs, sets the measured size and fit, and returns Break's
// mean width.
float MeasuredText::Place(const std::string & text, float wrapWidth)
{
    std::vector<TextPiece> pieces;
    int lines = 0;
    float meanWidth = 0.0f;
    Break(text, wrapWidth, pieces, lines, meanWidth);
    const float lineHeight = m_pDrawer->GetFontHeight();
    // The drawer's vertical character offset is taken off the total. Example: a line height of 20,
    // three lines and an offset of 2 give 58.
    const float total = lineHeight * static_cast<float>(lines) - m_pDrawer->GetCharOffsets().y;
    const bool literal = m_Plain && (m_Style & c_TextSingleLine) != 0;
    float widest = 0.0f;
    float y = 0.0f;
    // A line is the piece with startsLine set and every piece after it up to the next such piece.
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t end = first + 1;
        while (end < pieces.size() && !pieces[end].startsLine) {
            ++end;
        }
        std::vector<std::string> shown;
        std::string joined;
        for (std::size_t i = first; i < end; ++i) {
            std::string s = pieces[i].text;
            // Blanks and line breaks are trimmed only from the line's first and last piece;
            // literal text keeps them.
            if (!literal && i == first) {
                s.erase(0, std::min(s.find_first_not_of(" \n"), s.size()));
            }
            if (!literal && i + 1 == end) {
                const std::size_t last = s.find_last_not_of(" \n");
                s.erase(last == std::string::npos ? 0 : last + 1);
            }
            joined += s;
            shown.push_back(std::move(s));
        }
        const float lineWidth = MeasureWidth(joined);
        widest = std::max(widest, lineWidth);
        float x = 0.0f;
        // Horizontal alignment uses the joined, trimmed width of the line; vertical alignment uses
        // the total height, so all lines shift together.
        if ((m_Style & c_TextAlignRight) != 0) {
            x = m_Box.x - lineWidth;
        } else if ((m_Style & c_TextAlignCenter) != 0) {
            x = m_Box.x / 2.0f - lineWidth / 2.0f;
        }
        float top = y;
        if ((m_Style & c_TextAlignBottom) != 0) {
            top = y + (m_Box.y - total);
        } else if ((m_Style & c_TextAlignMiddle) != 0) {
            top = y + (m_Box.y / 2.0f - total / 2.0f);
        }
        for (std::size_t i = first; i < end; ++i) {
            TextRun run;
            // Every piece becomes a run, even one trimmed to nothing, and the runs of a line share
            // its top, which is how later code finds lines.
            run.chars = m_pDrawer->ConvertString(shown[i - first]);
            PointT<float> size;
            m_pDrawer->MeasureString(run.chars, size);
            run.rect = RectT<float>(x, top, x + size.x, top + size.y);
            run.color = pieces[i].color;
            m_Runs.push_back(std::move(run));
            x += size.x;
        }
        y += lineHeight;
        first = end;
    }
    m_MeasuredSize = PointT<float>(widest, total);
    // Single-line style skips the height test.
    m_Fits = widest <= m_Box.x && ((m_Style & c_TextSingleLine) != 0 || total <= m_Box.y);
    return meanWidth;
}

} // namespace impl

Text::Text(BitmapFont & font, const std::string & text, bool plain, const PointT<float> & size, unsigned style,
           const PointT<float> & charOffsets)
    : m_Text(text), m_Plain(plain), m_Style(style), m_Width(size.x), m_Height(size.y)
{
    // Every alpha term starts at 1, so the combined alpha starts at 1.
    std::fill(std::begin(m_Alpha), std::end(m_Alpha), 1.0f);
    font.CreateFontDrawer(charOffsets, m_pDrawer);
}

// m_pMeasured is not copied: the copy measures its text on first use.
Text::Text(const Text & other)
    : VirtualRefCounter(),
      CapableGraphic(other),
      m_Text(other.m_Text),
      m_Plain(other.m_Plain),
      m_Style(other.m_Style),
      m_Width(other.m_Width),
      m_Height(other.m_Height),
      m_Color(other.m_Color),
      m_pDrawer(other.m_pDrawer),
      m_CharCountLimit(other.m_CharCountLimit)
{
    std::copy(std::begin(other.m_Alpha), std::end(other.m_Alpha), std::begin(m_Alpha));
}

Text & Text::operator=(const Text & other)
{
    if (this == &other) {
        return *this;
    }
    CapableGraphic::operator=(other);
    m_Text = other.m_Text;
    m_Plain = other.m_Plain;
    m_Style = other.m_Style;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Color = other.m_Color;
    std::copy(std::begin(other.m_Alpha), std::end(other.m_Alpha), std::begin(m_Alpha));
    m_pDrawer = other.m_pDrawer;
    // The old layout was made for the old text and drawer, so it is dropped and rebuilt on use.
    m_pMeasured.reset();
    m_CharCountLimit = other.m_CharCountLimit;
    return *this;
}

Text::~Text() = default;

void Text::SetText(const std::string & text, bool force)
{
    // Unless forced, an unchanged text keeps its layout; FitText relies on this when it sets its
    // last try again.
    if (!force && text == m_Text) {
        return;
    }
    m_Text = text;
    UpdateMeasuredText();
}

void Text::SetText(BitmapFont & font, const std::string & text)
{
    // Replaces the drawer even for the same font, and always measures again.
    ReplaceDrawer(font);
    m_Text = text;
    UpdateMeasuredText();
}

void Text::SetFont(BitmapFont & font)
{
    if (&font == &m_pDrawer->GetFont()) {
        return;
    }
    ReplaceDrawer(font);
    UpdateMeasuredText();
}

void Text::ReplaceDrawer(BitmapFont & font)
{
    RefCounterPtr<BitmapFontDrawer> drawer;
    // The new drawer keeps the old character offsets. It takes the text's colour, if one was set,
    // and its combined alpha; the colour goes on in Multiply mode whatever mode SetColor was
    // given.
    font.CreateFontDrawer(m_pDrawer->GetCharOffsets(), drawer);
    SetDrawerSettings(*drawer);
    m_pDrawer = drawer;
}

void Text::SetDrawerSettings(BitmapFontDrawer & drawer) const
{
    if (!IsNoColor(m_Color)) {
        drawer.SetColor(m_Color, e_EnvColorMode::Multiply);
    }
    drawer.SetAlpha(GetAlpha(e_ValueTerm::Combined));
}

void Text::SetPlacementSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    UpdateMeasuredText();
}

float Text::GetBoxHeight() const
{
    // A height of zero or less means the text's own measured height.
    return m_Height > 0.0f ? m_Height : GetMeasuredText().GetMeasuredSize().y;
}

float Text::GetHeight() const
{
    return GetBoxHeight();
}

float Text::GetMeasuredWidth() const
{
    return GetMeasuredText().GetMeasuredSize().x;
}

float Text::GetMeasuredHeight() const
{
    return GetMeasuredText().GetMeasuredSize().y;
}

bool Text::DoesTextFits() const
{
    return GetMeasuredText().Fits();
}

int Text::GetMeasuredLines() const
{
    const std::vector<impl::TextRun> & runs = GetMeasuredText().GetRuns();
    int lines = 0;
    // Counts the places where a run's top differs from the one before, so one line gives 0 and
    // three lines give 2.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        lines += runs[i].rect.top != runs[i - 1].rect.top ? 1 : 0;
    }
    return lines;
}

bool Text::IsCharCountLimited() const
{
    // ~0u means no limit.
    if (m_CharCountLimit == ~0u) {
        return false;
    }
    std::size_t total = 0;
    for (const impl::TextRun & run : GetMeasuredText().GetRuns()) {
        total += run.chars.size();
    }
    return total > m_CharCountLimit;
}

bool Text::MeasureSubString(int line, int start, int count, RectT<float> & rect) const
{
    const std::vector<impl::TextRun> & runs = GetMeasuredText().GetRuns();
    if (runs.empty()) {
        return false;
    }
    std::size_t first = 0;
    for (int l = 0; l < line; ++l) {
        const float top = runs[first].rect.top;
        while (first < runs.size() && runs[first].rect.top == top) {
            ++first;
        }
        if (first == runs.size()) {
            return false;
        }
    }
    BitmapString chars;
    for (std::size_t i = first; i < runs.size() && runs[i].rect.top == runs[first].rect.top; ++i) {
        chars.insert(chars.end(), runs[i].chars.begin(), runs[i].chars.end());
    }
    const float x = runs[first].rect.left;
    const float top = runs[first].rect.top;
    const std::size_t e = chars.size();
    // An empty line gives a zero-width rectangle at the line's start, one font height tall.
    if (e == 0) {
        rect = RectT<float>(x, top, x, top + m_pDrawer->GetFontHeight());
        return false;
    }
    // A negative start or count becomes a huge unsigned value and is clamped like any range that
    // runs past the line, with false returned. Example: with five characters, start 3 and count 4,
    // length becomes 2.
    auto from = static_cast<std::size_t>(static_cast<unsigned>(start));
    auto length = static_cast<std::size_t>(static_cast<unsigned>(count));
    bool inside = true;
    if (from >= e) {
        from = e - 1;
        length = 1;
        inside = false;
    } else if (from + length > e) {
        length = e - from;
        inside = false;
    }
    const BitmapFontDrawer & drawer = *m_pDrawer;
    PointT<float> size;
    // The right edge is the width of the line up to the end of the range; the left edge is that
    // minus the range measured on its own. Example: for "hello" with start 1 and count 2, right is
    // the width of "hel" and left is right less the width of "el".
    drawer.MeasureString(BitmapString(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(from + length)), size);
    rect = RectT<float>(x, top, x + size.x, top + size.y);
    if (from > 0) {
        PointT<float> part;
        drawer.MeasureString(BitmapString(chars.begin() + static_cast<std::ptrdiff_t>(from),
                                          chars.begin() + static_cast<std::ptrdiff_t>(from + length)),
                             part);
        rect.left = rect.right - part.x;
    }
    return inside;
}

void Text::CalcText()
{
    m_pDrawer->SetMaintainIntegerPosition(Placement().GetMaintainIntegerPosition());
    GetMeasuredText();
}

const impl::MeasuredText & Text::GetMeasuredText() const
{
    if (!m_pMeasured) {
        // The layout is a cache, so it may be built from this const getter.
        const_cast<Text *>(this)->UpdateMeasuredText();
    }
    return *m_pMeasured;
}

void Text::UpdateMeasuredText()
{
    Measure(PrepareText(m_Text));
    // Only a non-plain text that is too long and holds the player-name macro is cut further.
    if (m_pMeasured->Fits() || m_Plain || m_Text.find(c_PlayerNameWildcard) == std::string::npos) {
        return;
    }
    // A player's name is as long as its player typed it, and the name field takes dozens of
    // wide letters: where the name would push the text out of its box, or onto a second line
    // of a box of one, the name shows cut with "...", and the words around it stay whole.
    const std::string name = ShortenToFit(ActivePlayerName(), [this](const std::string & shortened) {
        // Each try measures the whole text with that name, so the name is cut until the whole text
        // fits.
        Measure(zyn::PrepareText(m_Text, shortened));
        return m_pMeasured->Fits();
    });
    // Measures the chosen name once more, so the kept layout is the one for the name that
    // ShortenToFit returned.
    Measure(zyn::PrepareText(m_Text, name));
}

void Text::Measure(const std::string & prepared)
{
    m_pMeasured.reset();
    const PointT<float> box(m_Width, m_Height);
    m_pMeasured = std::make_unique<impl::MeasuredText>(*m_pDrawer, prepared, m_Plain, m_Style, box);
    // With no height of its own, the text is laid out again in a box as tall as its first layout,
    // so the fit and vertical alignment go by its own height. Example: two lines of 20 with no
    // offset give a second box 40 high.
    if (m_Height <= 0.0f) {
        const PointT<float> ownBox(m_Width, m_pMeasured->GetMeasuredSize().y);
        m_pMeasured = std::make_unique<impl::MeasuredText>(*m_pDrawer, prepared, m_Plain, m_Style, ownBox);
    }
}

std::string Text::PrepareText(const std::string & text) const
{
    // Plain text is laid out as given; any other text goes through PrepareText first.
    return m_Plain ? text : zyn::PrepareText(text);
}

RectT<float> Text::GetPlacementRect(bool full) const
{
    const float height = GetBoxHeight();
    const PointT<float> topLeft = Placement().GetTopLeft(m_Width, height, full);
    return RectT<float>(topLeft.x, topLeft.y, topLeft.x + m_Width, topLeft.y + height);
}

void Text::SetAlpha(float alpha, e_ValueTerm term)
{
    if (!IsStoredValueTerm(term)) {
        return;
    }
    // Stored terms are clamped to 0..1, and the drawer always gets the product of all of them.
    m_Alpha[static_cast<int>(term)] = std::min(std::max(alpha, 0.0f), 1.0f);
    m_pDrawer->SetAlpha(GetAlpha(e_ValueTerm::Combined));
}

float Text::GetAlpha(e_ValueTerm term) const
{
    // A term that is not stored, such as Combined, is the product of the stored ones. Example:
    // terms of 0.5 and 0.8 give 0.4.
    if (IsStoredValueTerm(term)) {
        return m_Alpha[static_cast<int>(term)];
    }
    float product = 1.0f;
    for (const float a : m_Alpha) {
        product *= a;
    }
    return product;
}

void Text::SetColor(const Color & color, e_EnvColorMode mode)
{
    // Kept so that a drawer made for a new font takes the same colour.
    m_Color = color;
    m_pDrawer->SetColor(color, mode);
}

void Text::GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const
{
    GetDefaultDrawBlendMode(op, source, destination);
}

// A scripted run notes each text as the player reads it (the player's name in place of its
// macro) and where it went in the target, so that a test can find texts that leave their box
// or the window.
void Text::NoteDrawn(const PointT<float> & topLeft) const
{
    impl::RunHook * hook = impl::RunHook::Get();
    if (!hook) {
        return;
    }
    Renderer & renderer = m_pDrawer->GetFont().GetRenderer();
    RectT<float> world;
    RectT<float> window;
    renderer.GetMapRects(&world, &window);
    const CoordConv conv(world, window);
    RenderTarget * target = renderer.GetRenderTarget();
    impl::DrawnText drawn;
    drawn.text = GetMeasuredText().GetText();
    // Box and ink are converted from world to window coordinates; the ink is relative to the
    // layout, so it is offset by the top-left first.
    drawn.box = conv.WorldToWindowFloat(RectT<float>(topLeft, PointT<float>(m_Width, GetBoxHeight())));
    const RectT<float> ink = InkOf(GetMeasuredText());
    drawn.ink = ink.IsEmpty() ? RectT<float>() : conv.WorldToWindowFloat(ink.Offset(topLeft));
    drawn.view = window;
    drawn.targetSize = target->GetSize();
    // Any target that is not a texture target counts as the window.
    drawn.toWindow = dynamic_cast<TextureRenderTarget *>(target) == nullptr;
    drawn.alpha = GetAlpha(e_ValueTerm::Combined) * renderer.GetGlobalAlpha();
    drawn.screen = renderer.GetZPosition().screen;
    hook->NoteText(drawn);
}

void Text::Render()
{
    const impl::MeasuredText & measured = GetMeasuredText();
    const PointT<float> topLeft = Placement().GetTopLeft(m_Width, GetBoxHeight(), true);
    NoteDrawn(topLeft);
    // Characters left to draw; with ~0u, every run is drawn whole.
    unsigned left = m_CharCountLimit;
    BitmapFontDrawer & drawer = *m_pDrawer;
    const Color ownColor = drawer.GetColor();
    const e_EnvColorMode ownMode = drawer.GetColorMode();
    bool changed = false;
    for (const impl::TextRun & run : measured.GetRuns()) {
        if (left == 0) {
            break;
        }
        // A run without a tag colour uses the drawer's own colour, and each run's colour goes on
        // in Multiply mode.
        const Color colour = IsNoColor(run.color) ? ownColor : run.color;
        if (colour != drawer.GetColor() || drawer.GetColorMode() != e_EnvColorMode::Multiply) {
            drawer.SetColor(colour, e_EnvColorMode::Multiply);
            changed = true;
        }
        PointT<float> pen(topLeft.x + run.rect.left, topLeft.y + run.rect.top);
        // The run that reaches the limit is cut short, and the loop stops at the next run.
        if (run.chars.size() > left) {
            drawer.RenderStringImpl(BitmapString(run.chars.begin(), run.chars.begin() + left), false, pen);
            left = 0;
        } else {
            drawer.RenderStringImpl(run.chars, false, pen);
            left -= static_cast<unsigned>(run.chars.size());
        }
    }
    // The drawer's own colour and mode are put back only if a run changed them.
    if (changed) {
        drawer.SetColor(ownColor, ownMode);
    }
    UpdateZPosition(drawer.GetFont().GetRenderer());
}

} // namespace zyn
