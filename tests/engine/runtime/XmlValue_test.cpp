/*
 * Pins down how single values turn into XML text and back through ToXml and FromXml, and how
 * XmlNode and SettingsNode reads rely on them. Writing covers integers, floats, doubles, truth,
 * text, colours and GUIDs. Reading is strict: surrounding whitespace is accepted, but trailing
 * junk, out-of-range values and partial lists are rejected. Where a shown read fails, the target
 * keeps its old value. Numbers are written and read the same way whatever the C++ or C library
 * locale is, and the last test checks that a bad value in a data document is warned about once
 * with its place.
 */
#include "engine/runtime/XmlValue.h"

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/XmlFactory.h"
#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>

namespace zyn {
namespace {

TEST(XmlValueTest, WritesNumbersAndTruth)
{
    EXPECT_EQ(ToXml(-3), "-3");
    EXPECT_EQ(ToXml(2147483647), "2147483647");
    EXPECT_EQ(ToXml(-9000000000000LL), "-9000000000000");
    EXPECT_EQ(ToXml(1.5f), "1.5");
    EXPECT_EQ(ToXml(0.1f), "0.1");
    // Floats keep six significant digits, so 1234567 becomes 1.23457e+06 while 100000 still fits
    // as plain digits.
    EXPECT_EQ(ToXml(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ToXml(0.0001f), "0.0001");
    EXPECT_EQ(ToXml(100000.0f), "100000");
    EXPECT_EQ(ToXml(1.5), "1.5");
    EXPECT_EQ(ToXml(0.1), "0.1");
    EXPECT_EQ(ToXml(true), "true");
    EXPECT_EQ(ToXml(false), "false");
    EXPECT_EQ(ToXml("text"), "text");
    EXPECT_EQ(ToXml(std::string(" x ")), " x ");
}

// Doubles keep every digit they need: the text reads back as the same value.
TEST(XmlValueTest, DoublesReadBackExactly)
{
    // A fixed seed makes the random doubles the same on every run.
    std::mt19937_64 random(7);
    // 0.1 + 0.2 needs 17 significant digits to read back. DBL_TRUE_MIN is the smallest subnormal
    // and DBL_MAX the largest finite value.
    std::vector<double> values = {1.0 / 3.0, 0.1 + 0.2, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -1e-300, 123456789.125, 3e9};
    for (int i = 0; i < 1000; ++i) {
        // Random bit patterns reach every exponent. NaN and infinity are skipped, since NaN never
        // compares equal to itself.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (double value : values) {
        double read = 0;
        ASSERT_TRUE(FromXml(ToXml(value), read)) << ToXml(value);
        EXPECT_EQ(read, value) << ToXml(value);
    }
    // Texts written with fewer digits still read.
    double old = 0;
    EXPECT_TRUE(FromXml("0.333333", old));
    // The read gives the nearest double to the text, which is the same double the literal 0.333333
    // compiles to.
    EXPECT_EQ(old, 0.333333);
}

TEST(XmlValueTest, ReadsIntegers)
{
    struct Case {
        const char * text;
        bool ok;
        long long value;
    };
    // The text must be one integer with an optional sign and surrounding whitespace. Decimals,
    // exponents, grouping commas, units and a second number all fail, and 2147483648, one past the
    // int range, fails rather than wrapping.
    const Case cases[] = {
        {"42", true, 42},        {"  -7", true, -7},       {"+5", true, 5},          {"12px", false, 0},
        {"3.9", false, 0},       {"abc", false, 0},        {"", false, 0},           {"-", false, 0},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483648LL}, {"2147483648", false, 0},
        {"1,000", false, 0},     {"3e2", false, 0},        {" 8 \n", true, 8},       {"8 8", false, 0},
    };
    for (const Case & c : cases) {
        // 99 is a sentinel: a failed read must leave it untouched.
        int value = 99;
        EXPECT_EQ(FromXml(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    long long wide = 1;
    EXPECT_TRUE(FromXml("99999999999", wide));
    EXPECT_EQ(wide, 99999999999LL);
    int narrow = 1;
    // The range check follows the target type: 99999999999 fits long long but not int.
    EXPECT_FALSE(FromXml("99999999999", narrow));
    EXPECT_EQ(narrow, 1);
    // Text beyond the long long range also fails and keeps the earlier value.
    EXPECT_FALSE(FromXml("99999999999999999999", wide));
    EXPECT_EQ(wide, 99999999999LL);
}

TEST(XmlValueTest, ReadsFloats)
{
    struct Case {
        const char * text;
        bool ok;
        float value;
    };
    // Unlike integers, floats accept exponents such as 3e2. A decimal comma, an exponent with no
    // digits and trailing words still fail.
    const Case cases[] = {
        {"2.5", true, 2.5f},  {"2,5", false, 0},     {" 3 ", true, 3.0f},  {"-1e3", true, -1000.0f},
        {".5x", false, 0},    {"abc", false, 0},     {"", false, 0},       {"1e", false, 0},
        {"3e2", true, 300.0f}, {"500 lots", false, 0},
    };
    for (const Case & c : cases) {
        float value = 7;
        EXPECT_EQ(FromXml(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 7) << c.text;
    }
}

TEST(XmlValueTest, ReadsTruth)
{
    // Only "true", "True" and "1" read as true. Any other text, even "TRUE" or text with a leading
    // space, reads as false and still reports success, so a truth read never fails.
    for (const char * text : {"true", "True", "1"}) {
        bool value = false;
        EXPECT_TRUE(FromXml(text, value));
        EXPECT_TRUE(value) << text;
    }
    for (const char * text : {"TRUE", "yes", "", " true", "2", "false"}) {
        bool value = true;
        EXPECT_TRUE(FromXml(text, value));
        EXPECT_FALSE(value) << text;
    }
}

TEST(XmlValueTest, Colours)
{
    // Red, green, blue and alpha are written in that order as two lowercase hex digits each.
    EXPECT_EQ(ToXml(Color(255, 128, 0, 255)), "ff8000ff");
    EXPECT_EQ(ToXml(Color(0, 0, 1, 2)), "00000102");

    struct Case {
        const char * text;
        bool ok;
        Color value;
    };
    const Color kept(1, 2, 3, 4);
    // Six digits read with alpha 255, eight include alpha, and either case is accepted. Any other
    // length, whitespace, a sign, a 0x prefix or a non-hex digit fails and keeps the colour.
    const Case cases[] = {
        {"ff8000", true, Color(255, 128, 0, 255)},  {"FF8000FF", true, Color(255, 128, 0, 255)},
        {"0a0B0c0D", true, Color(10, 11, 12, 13)},  {"ff80", false, kept},
        {" ff8000", false, kept},                   {"ff8000f", false, kept},
        {"12345g", false, kept},                    {"-12345", false, kept},
        {"0x1234", false, kept},                    {"ff80 0ff", false, kept},
        {"", false, kept},
    };
    for (const Case & c : cases) {
        Color value = kept;
        EXPECT_EQ(FromXml(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(XmlValueTest, Guids)
{
    const unsigned char bytes[16] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0, 1, 2, 3, 4, 5, 6, 0xff};
    const Guid guid(bytes, sizeof(bytes));
    // Bytes are written in order as uppercase hex in 8-4-4-4-12 groups; reading also takes
    // lowercase.
    EXPECT_EQ(ToXml(guid), "12345678-9ABC-DEF0-0001-0203040506FF");
    Guid read;
    EXPECT_TRUE(FromXml("12345678-9abc-def0-0001-0203040506ff", read));
    EXPECT_EQ(read, guid);
    // One digit short fails and keeps the earlier Guid.
    EXPECT_FALSE(FromXml("12345678-9abc-def0-0001-0203040506f", read));
    EXPECT_EQ(read, guid);
}

TEST(XmlValueTest, Points)
{
    PointT<float> point(9, 9);
    // A point is exactly two floats split by one comma, with whitespace allowed around either and
    // exponents accepted.
    EXPECT_TRUE(FromXml("1, 2", point));
    EXPECT_EQ(point, PointT<float>(1, 2));
    EXPECT_TRUE(FromXml(" -0.5 ,3e1 ", point));
    EXPECT_EQ(point, PointT<float>(-0.5f, 30));

    // Other counts, a trailing comma, a semicolon and letters in place of digits (the letter O in
    // "8OO") all fail and keep (9, 9).
    for (const char * text : {"1", "1,2,", "1,2,3", "", "x,2", "4,y", "0; 0", "here", "1360, 8OO"}) {
        point = PointT<float>(9, 9);
        EXPECT_FALSE(FromXml(text, point)) << text;
        EXPECT_EQ(point, PointT<float>(9, 9)) << text;
    }
}

TEST(XmlValueTest, ListsReadWholeOrNotAtAll)
{
    std::vector<int> whole{7};
    // Items are split on commas with spaces allowed, a single item is a list of one, and writing
    // joins items with ", ".
    EXPECT_TRUE(FromXml(" 500, 500 ,500", whole));
    EXPECT_EQ(whole, (std::vector<int>{500, 500, 500}));
    EXPECT_EQ(ToXml(whole), "500, 500, 500");
    EXPECT_TRUE(FromXml("300", whole));
    EXPECT_EQ(whole, std::vector<int>{300});
    // One bad item, an empty text or item, another separator, or a value that is not a whole int
    // fails the whole list and keeps {7}.
    for (const char * text : {"500, lots, 500", "", "300, ", ",", "300; 400", "3e2", "1.5, 2"}) {
        whole = {7};
        EXPECT_FALSE(FromXml(text, whole)) << text;
        EXPECT_EQ(whole, std::vector<int>{7}) << text;
    }
    std::vector<float> numbers;
    EXPECT_TRUE(FromXml("0, -30, 1.5e1", numbers));
    EXPECT_EQ(numbers, (std::vector<float>{0, -30, 15}));
    // Float lists also fail as a whole on one item with a unit.
    EXPECT_FALSE(FromXml("0, -30px", numbers));
}

// A locale with a decimal comma and digit grouping, as many users have.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Grouping "\3" puts a separator every three digits, so a locale-aware stream writes 1234.5 as
    // 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(XmlValueTest, NumbersIgnoreTheProcessLocale)
{
    // The locale is made global and the old one is kept for restoring. The probe assert proves the
    // locale took effect before ToXml is tested under it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5");

    EXPECT_EQ(ToXml(1234567), "1234567");
    EXPECT_EQ(ToXml(2.5f), "2.5");
    EXPECT_EQ(ToXml(1234.5), "1234.5");
    float value = 0;
    EXPECT_TRUE(FromXml("2.5", value));
    EXPECT_EQ(value, 2.5f);
    EXPECT_FALSE(FromXml("2,5", value));
    EXPECT_EQ(value, 2.5f);
    int number = 0;
    // Under this locale "1.234" would be a grouped 1234, but it fails because integer reading
    // ignores the locale.
    EXPECT_FALSE(FromXml("1.234", number));
    EXPECT_EQ(number, 0);
    std::locale::global(previous);

    // The C library's numeric locale, where one with a decimal comma exists.
    for (const char * name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // setlocale returns null when a named locale is not installed, so only installed names are
        // tried, and "C" is restored after each one.
        if (std::setlocale(LC_NUMERIC, name)) {
            double read = 0;
            EXPECT_EQ(ToXml(0.25), "0.25");
            EXPECT_TRUE(FromXml("0.75", read));
            EXPECT_EQ(read, 0.75);
            std::setlocale(LC_NUMERIC, "C");
        }
    }
}

TEST(XmlValueTest, NodeValues)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("r", root);
    // Slash paths create nested nodes. With flags, its three children, size and colour, the
    // recursive count is six, because setting size again overwrites it.
    root->SetValue("flags/a", true);
    root->SetValue("flags/b", std::string("maybe"));
    root->SetValue("flags/c", std::string("True"));
    root->SetValue("size", 1.25f);
    root->SetValue("colour", Color(1, 2, 3, 4));
    root->SetValue("size", 2.5f);
    EXPECT_EQ(root->GetChildrenCount(true), 6u);

    // GetValue returns the default when the node is missing or its text does not read as the asked
    // type.
    EXPECT_TRUE(root->GetValue("flags/a", false));
    EXPECT_TRUE(root->GetValue("flags/missing", true));
    // "maybe" reads as false, because truth reads never fail, so the default true is not used.
    EXPECT_FALSE(root->GetValue("flags/b", true));
    EXPECT_TRUE(root->GetValue("flags/c", false));
    EXPECT_EQ(root->GetValue("size", 0.0f), 2.5f);
    EXPECT_EQ(root->GetValue("colour", Color()), Color(1, 2, 3, 4));
    // "maybe" is no integer, so the default 17 comes back.
    EXPECT_EQ(root->GetValue("flags/b", 17), 17);
    // flags holds child nodes, not a point, so the default stands.
    EXPECT_EQ(root->GetValue("flags", PointT<float>(1, 1)), PointT<float>(1, 1));
    // GetString returns the stored text, here the hex form ToXml wrote.
    EXPECT_EQ(root->GetString("colour", ""), "01020304");
}

// Every typed read of a data document passes one gate: a value that is there but does not
// read whole is named once with its document, line and text, and the reader's default stands.
TEST(XmlValueTest, AValueThatDoesNotReadWholeIsNamedOnceWithItsPlace)
{
    // Clears mistakes already reported so that earlier tests do not affect the once-only warnings
    // checked below.
    DataMistakes::Forget();
    test::LogCapture log;
    const RefCounterPtr<XmlNode> root =
        test::ParseXml("<project>\n<ScoreFormula>\n<StarPoints>500, lots, 500</StarPoints>\n<Multiplier>3e2</Multiplier>\n"
                       "<ObjectPoints>3e2</ObjectPoints>\n<Origin>0; 0</Origin>\n</ScoreFormula>\n</project>",
                       "xml/project.xml");
    // Settings reads go through SettingsNode, while Origin is read straight from the XmlNode,
    // showing that both paths hit the same gate.
    const RefCounterPtr<SettingsNode> settings = new SettingsNode(SettingsNode::DataNodes{root}, nullptr);
    // A second pass must add no warnings, proving each bad value is named only once.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(settings->GetValue("ScoreFormula/StarPoints", std::vector<int>{50}), std::vector<int>{50});
        // 3e2 is a valid float, so Multiplier reads 300 with no warning, while the same text under
        // ObjectPoints is not a whole number.
        EXPECT_EQ(settings->GetFloat("ScoreFormula/Multiplier", 1.0f), 300.0f);
        EXPECT_EQ(settings->GetInt("ScoreFormula/ObjectPoints", 10), 10);
        EXPECT_EQ(root->GetValue("ScoreFormula/Origin", PointT<float>(5, 5)), PointT<float>(5, 5));
        // 300 lies outside 0 to 60, so GetFloatWithin returns its default of 1 and warns with the
        // range in the text.
        EXPECT_EQ(settings->GetFloatWithin("ScoreFormula/Multiplier", 1.0f, 0.0f, 60.0f), 1.0f);
    }
    const std::vector<std::string> expected = {
        "xml/project.xml, line 3: StarPoints holds '500, lots, 500', which is not a list of whole numbers separated "
        "by \",\"; it is not read.",
        "xml/project.xml, line 5: ObjectPoints holds '3e2', which is not a whole number; it is not read.",
        "xml/project.xml, line 6: Origin holds '0; 0', which is not a point (x, y); it is not read.",
        "xml/project.xml, line 4: Multiplier holds '3e2', which is not a number from 0 to 60; it is not read.",
    };
    EXPECT_EQ(log.Texts(e_LogRecord::Warning), expected);
}

} // namespace
} // namespace zyn
