/*
 * Checks how ResourceLocator parses, splits and compares locator strings. A table pairs each
 * string with whether it must be accepted, and every rejected string must throw the same
 * bad-format message quoting it. Further tests cover the package and file-path split, case-folded
 * equality with byte ordering, and the {lng} and {os} substitutions, which are recognised only in
 * relative locators.
 */
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

TEST(ResourceLocatorTest, ValidationRules)
{
    struct Case {
        const char * text;
        bool valid;
    };
    const Case cases[] = {
        {"images/Logo.PNG", true},
        {"images/sub dir/a b.png", true},
        {"images/../x/./a.png", true},
        {"fonts/{lng}/main{os}.png", true},
        {"images/\tx.png", true},  // only the blank counts at the ends of a segment
        {"/images/a.png", true},   // absolute on this system
        {"C:/data/a.png", true},
        {"//server/share/a.png", true},
        {"", false},
        {"images", false},
        {"images/", false},
        {"/", false},
        {"images//a.png", false},
        {"images/ a.png", false},
        {"images/a.png ", false},
        {" images/a.png", false},
        {"images\\a.png", false},
        {"C:\\data\\a.png", false},
        {"/data/a.png\\", false},
    };
    // Each string goes through both the static validator and the constructor, so the two cannot
    // disagree.
    for (const Case & c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResourceLocator::IsValidLocatorString(c.text), c.valid);
        if (c.valid) {
            EXPECT_NO_THROW(ResourceLocator{std::string(c.text)});
        } else {
            try {
                ResourceLocator locator{std::string(c.text)};
                ADD_FAILURE() << "accepted";
            } catch (const Exception & e) {
                // The message quotes the string exactly as passed, including blanks and
                // backslashes.
                EXPECT_EQ(e.GetErrorMessage(),
                          std::string("Specified resource locator string has bad format \"") + c.text + "\".");
            }
        }
    }
}

TEST(ResourceLocatorTest, PartsKeepTheCaseAsWritten)
{
    // The first segment is the package name and the rest the file path, both as written; only the
    // canonical string is lowercased.
    const ResourceLocator relative("images/Sub/Logo.PNG");
    EXPECT_FALSE(relative.IsAbsolutePath());
    EXPECT_EQ(relative.GetPackageName(), "images");
    EXPECT_EQ(relative.GetFilePath(), "Sub/Logo.PNG");
    EXPECT_EQ(relative.GetCanonicalString(), "images/sub/logo.png");

    // Absolute forms have no package name and keep the whole text as the file path.
    for (const char * text : {"/srv/data/A.png", "C:/data/a.png", "//server/share/a.png"}) {
        const ResourceLocator absolute(text);
        EXPECT_TRUE(absolute.IsAbsolutePath()) << text;
        EXPECT_EQ(absolute.GetPackageName(), "") << text;
        EXPECT_EQ(absolute.GetFilePath(), text);
    }

    // A default-constructed locator is empty and counts as relative.
    const ResourceLocator empty;
    EXPECT_EQ(empty.GetCanonicalString(), "");
    EXPECT_FALSE(empty.IsAbsolutePath());
}

TEST(ResourceLocatorTest, ComparisonFoldsUnicodeCaseAndOrdersByBytes)
{
    // Equality ignores case, including non-ASCII letters.
    EXPECT_EQ(ResourceLocator("images/Logo.PNG"), ResourceLocator("Images/logo.png"));
    // Folding is not ASCII only.
    EXPECT_EQ(ResourceLocator("texts/ÄRGER.XML"), ResourceLocator("texts/ärger.xml"));
    EXPECT_EQ(ResourceLocator("texts/ΣΟΦΙΑ.txt").GetCanonicalString(), "texts/σοφια.txt");

    const ResourceLocator a("a/b");
    const ResourceLocator ab("a/bc");
    const ResourceLocator high("a/\xC3\xA9");  // a byte above 0x7F orders after ASCII
    // A string that is a prefix of another orders first.
    EXPECT_LT(a.Compare(ab), 0);
    EXPECT_GT(ab.Compare(a), 0);
    EXPECT_TRUE(a < ab);
    EXPECT_TRUE(ab < high);
    EXPECT_FALSE(high < ab);
    EXPECT_NE(a, ab);
    // Compare returns 0 for locators that differ only in case.
    EXPECT_EQ(a.Compare(ResourceLocator("A/B")), 0);
}

TEST(ResourceLocatorTest, WildcardVariants)
{
    const ResourceLocator localized("fonts/{lng}/main{lng}.png");
    EXPECT_TRUE(localized.IsLocalized());
    // Every {lng} occurrence is replaced, not just the first.
    EXPECT_EQ(localized.Localize("DE").GetLocatorString(), "fonts/DE/mainDE.png");
    // An absolute locator is not reported as localized, yet Localize still substitutes into it.
    EXPECT_FALSE(ResourceLocator("/srv/{lng}/a.png").IsLocalized());
    EXPECT_EQ(ResourceLocator("/srv/{lng}/a.png").Localize("FR").GetLocatorString(), "/srv/FR/a.png");

    const ResourceLocator menu("xml/menu{os}.xml");
    EXPECT_TRUE(menu.IsPlatformSpecific());
    // PC expands to "_PC"; the Android variant is checked through its lowercased canonical form.
    EXPECT_EQ(menu.PlatformSpecific(e_Platform::PC).GetLocatorString(), "xml/menu_PC.xml");
    EXPECT_EQ(menu.PlatformSpecific(e_Platform::Android).GetCanonicalString(), "xml/menu_android.xml");
    EXPECT_EQ(menu.PlatformIndepenent().GetLocatorString(), "xml/menu.xml");
    EXPECT_FALSE(ResourceLocator("/srv/menu{os}.xml").IsPlatformSpecific());

    // A variant is validated like any locator: removing the wildcard may leave an empty segment.
    EXPECT_THROW(ResourceLocator("xml/{os}/a.xml").PlatformIndepenent(), Exception);
}

} // namespace
} // namespace zyn
