/*
 * Parses each layout line into a Drawn record and judges it. A visible, inked text drawn to the
 * window is checked on its own against its box and the window. It is then checked against every
 * earlier judged text of the same screen, using only the parts seen through each view. Each
 * rectangle test allows half a pixel of slack. A line that does not parse is reported as a fault
 * too.
 */
#include "support/DrawnTextFaults.h"

#include "support/TextLines.h"

#include "engine/runtime/Rect.h"

#include <sstream>

namespace zyn::test {
namespace {

// Positions are fractions of pixels; a text that leaves its place by less than half a pixel
// changes no pixel.
constexpr float c_Slack = 0.5f;

// One layout line. Only the right and bottom of target are read, ink holds the bounds of the
// text's lines, and view is the clip the lines are seen through.
struct Drawn {
    int screen = 0;
    float alpha = 0.0f;
    bool toWindow = false;
    RectT<float> target;
    RectT<float> box;
    bool hasInk = false;
    RectT<float> ink;
    RectT<float> view;
    std::string text;
};

bool Inside(const RectT<float> & inner, const RectT<float> & outer)
{
    // For example, an inner left of 9.6 against an outer left of 10 passes, since 9.6 >= 9.5.
    return inner.left >= outer.left - c_Slack && inner.top >= outer.top - c_Slack &&
           inner.right <= outer.right + c_Slack && inner.bottom <= outer.bottom + c_Slack;
}

bool Overlap(const RectT<float> & a, const RectT<float> & b)
{
    // The rectangles must share more than half a pixel both across and down, so rectangles that
    // only touch at an edge do not overlap.
    return std::min(a.right, b.right) - std::max(a.left, b.left) > c_Slack &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > c_Slack;
}

std::string Describe(const RectT<float> & r)
{
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
    return out.str();
}

std::istream & operator>>(std::istream & in, RectT<float> & r)
{
    return in >> r.left >> r.top >> r.right >> r.bottom;
}

// A field "NAME ..." of the line; false when the field is not there.
bool Field(std::istringstream & fields, const char * name)
{
    std::string word;
    return static_cast<bool>(fields >> word) && word == name;
}

bool Parse(const std::string & line, Drawn & drawn)
{
    // The text is everything after the last tab, so it may hold spaces but no tab.
    const std::size_t textStart = line.rfind('\t');
    if (textStart == std::string::npos) {
        return false;
    }
    drawn.text = line.substr(textStart + 1);
    std::istringstream fields(line.substr(0, textStart));
    // The classic locale keeps '.' as the decimal point whatever the global locale is.
    fields.imbue(std::locale::classic());
    std::string kind;
    // Expected order: screen N alpha A KIND W H box L T R B ink, then "none" or L T R B, then view
    // L T R B.
    if (!Field(fields, "screen") || !(fields >> drawn.screen) || !Field(fields, "alpha") || !(fields >> drawn.alpha) ||
        !(fields >> kind >> drawn.target.right >> drawn.target.bottom) || !Field(fields, "box") || !(fields >> drawn.box) ||
        !Field(fields, "ink")) {
        return false;
    }
    drawn.toWindow = kind == "window";
    std::string left;
    // The first ink word is read as a string to tell "none" from a number, then read again as a
    // number from its own stream.
    fields >> left;
    drawn.hasInk = left != "none";
    std::istringstream first(left);
    first.imbue(std::locale::classic());
    if (drawn.hasInk && !(first >> drawn.ink.left && fields >> drawn.ink.top >> drawn.ink.right >> drawn.ink.bottom)) {
        return false;
    }
    return Field(fields, "view") && static_cast<bool>(fields >> drawn.view);
}

// A view smaller than its target shows a part of a larger content that scrolls through it.
bool IsWholeTarget(const Drawn & drawn)
{
    // When the view does not cover the target, only part of a larger, scrolling content shows
    // through it.
    return Inside(drawn.target, drawn.view);
}

// The part of the lines that the view lets through.
RectT<float> Seen(const Drawn & drawn)
{
    RectT<float> seen;
    drawn.ink.Intersect(drawn.view, seen);
    return seen;
}

void JudgeAlone(const Drawn & drawn, std::vector<std::string> & faults)
{
    const std::string name = "\"" + drawn.text + "\" ";
    if (!Inside(drawn.ink, drawn.box)) {
        faults.push_back(name + "leaves its box: lines " + Describe(drawn.ink) + " in the box " + Describe(drawn.box));
    }
    // A text wholly outside the window, such as a page that waits to slide in, is not seen.
    const bool cut = IsWholeTarget(drawn) ? Overlap(drawn.ink, drawn.target) && !Inside(drawn.ink, drawn.target)
                                          : !Inside(drawn.view, drawn.target);
    if (cut) {
        faults.push_back(name + "is drawn past the window " + Describe(drawn.target) + ": lines " +
                         Describe(drawn.ink) + " seen through " + Describe(drawn.view));
    }
}

} // namespace

std::vector<std::string> DrawnTextFaults(const std::string & layout)
{
    std::vector<std::string> faults;
    std::vector<Drawn> judged;
    for (const std::string & line : TextLines(layout)) {
        Drawn drawn;
        if (!Parse(line, drawn)) {
            faults.push_back("the layout line \"" + line + "\" does not read");
            continue;
        }
        // Texts drawn into a texture, with alpha 0 or less, or with no ink are neither judged nor
        // kept for the overlap checks of later texts.
        if (!drawn.toWindow || drawn.alpha <= 0.0f || !drawn.hasInk) {
            continue;
        }
        JudgeAlone(drawn, faults);
        // Each pair is reported once, by the later of the two texts.
        for (const Drawn & earlier : judged) {
            if (earlier.screen == drawn.screen && Overlap(Seen(earlier), Seen(drawn))) {
                faults.push_back("\"" + drawn.text + "\" runs into \"" + earlier.text + "\": lines " +
                                 Describe(drawn.ink) + " over " + Describe(earlier.ink));
            }
        }
        judged.push_back(drawn);
    }
    return faults;
}

} // namespace zyn::test
