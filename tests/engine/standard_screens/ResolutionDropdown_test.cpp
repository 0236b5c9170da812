/*
 * These tests check how a video mode becomes a resolution text and a ratio text, and how the
 * resolution dropdown builds, shows and answers for its rows. CreateResolutionTexts is tested on
 * its own with fixed modes. The fixture opens a new impl::ResolutionDropdown from the framework
 * description, using the window-mode fixture's list of modes and its preferred mode. The tests
 * change that list, the preferred mode or the XML before calling Open, then drive the dropdown
 * with key presses and clicks. RowTexts and Checked read back each row's text and box state, so
 * the expectations are plain vectors.
 */
#include "engine/controls/TCheckBox.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/standard_screens/ResolutionDropdown.h"
#include "engine/tobjects/TText.h"

#include "support/ThrownMessage.h"
#include "support/WindowModeScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// 1366x768 gives 1366*9/768 ≈ 16.01, which is close to the whole number 16, so the ratio is 16:9.
// An empty mode gives two empty texts. A zero height keeps the resolution text but gives no ratio.
TEST(CreateResolutionTextsTest, TheRatioIsTheNearestWholeOneOverThreeNineOrTen)
{
    const struct {
        VideoMode mode;
        const char * resolution;
        const char * ratio;
    } cases[] = {
        {VideoMode(1024, 768, 32), "1024x768", "4:3"},   {VideoMode(1280, 720, 32), "1280x720", "16:9"},
        {VideoMode(1280, 800, 32), "1280x800", "16:10"}, {VideoMode(1366, 768, 32), "1366x768", "16:9"},
        {VideoMode(), "", ""},                           {VideoMode(640, 0, 32), "640x0", ""},
    };
    for (const auto & c : cases) {
        // Both outputs start as "old". This shows they are always overwritten, even when the new
        // value is an empty string.
        std::string resolution = "old";
        std::string ratio = "old";
        CreateResolutionTexts(c.mode, resolution, ratio);
        EXPECT_EQ(resolution, c.resolution);
        EXPECT_EQ(ratio, c.ratio) << c.resolution;
    }
}

class ResolutionDropdownTest : public test::WindowModeScreens {
protected:
    // A fresh dropdown is built for every call, with no progress reporting. Start leaves its
    // screen loop running, so later presses and clicks reach it.
    RefCounterPtr<impl::ResolutionDropdown> Open()
    {
        RefCounterPtr<impl::ResolutionDropdown> dropdown(new impl::ResolutionDropdown(
            *manager, ProgressInfo::NoProgress(), XmlPath("framework/Popups/Settings/ResolutionDropdown")));
        Start(*dropdown);
        return dropdown;
    }
    // Each entry is the row's text, followed by "|" and the ratio text when the row has its own
    // ratio object. Row 0 of the default list reads "1024x768|4:3".
    static std::vector<std::string> RowTexts(const impl::ResolutionDropdown & dropdown)
    {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < dropdown.GetRowTexts().size(); ++row) {
            const RefCounterPtr<TText> & ratio = dropdown.GetRowRatioTexts()[row];
            texts.push_back(dropdown.GetRowTexts()[row]->GetText().GetText() +
                            (ratio ? "|" + ratio->GetText().GetText() : std::string()));
        }
        return texts;
    }
    // One flag per row, in row order, telling whether that row's box is checked.
    static std::vector<bool> Checked(const impl::ResolutionDropdown & dropdown)
    {
        std::vector<bool> checked;
        for (const auto & box : dropdown.GetRowCheckBoxes()) {
            checked.push_back(box->IsChecked());
        }
        return checked;
    }
};

// One row per design mode, the preferred one checked; reopening builds the rows again
// without keeping the old ones.
TEST_F(ResolutionDropdownTest, EachModeIsARowAndThePreferredOneIsChecked)
{
    const RefCounterPtr<impl::ResolutionDropdown> dropdown = Open();
    EXPECT_EQ(RowTexts(*dropdown), (std::vector<std::string>{"1024x768|4:3", "1280x720|16:9", "1280x800|16:10"}));
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(dropdown->GetSelectedMode(), VideoMode(1024, 768, 32));

    // The list and the preferred mode are changed only after this dropdown has been opened. The
    // rebuilt rows therefore show that Start reads them again.
    modes->modes.push_back(VideoMode(1366, 768, 32));
    modes->preferredMode = VideoMode(1280, 800, 32);
    // The running loop is ended before Start is called again on the same dropdown.
    dropdown->QuitScreenLoop();
    Start(*dropdown);
    // 1280x800 is the third of the four modes, so only the third box is checked.
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{false, false, true, false}));
    // Four rows and the three templates' places are gone: only the rows' objects are listed.
    EXPECT_EQ(RowTexts(*dropdown).back(), "1366x768|16:9");
}

TEST_F(ResolutionDropdownTest, WithoutARatioTemplateTheRowTextCarriesTheRatio)
{
    // The opening and closing tags are both renamed, so the XML stays well formed while the ratio
    // template disappears.
    game.Edit("xml/framework.xml", "<RatioDropdown>", "<Unused>");
    game.Edit("xml/framework.xml", "</RatioDropdown>", "</Unused>");
    const RefCounterPtr<impl::ResolutionDropdown> dropdown = Open();
    // Without the template, the ratio goes into the row text after two blanks and in parentheses.
    EXPECT_EQ(RowTexts(*dropdown).front(), "1024x768  (4:3)");
}

// With the preferred mode missing from the list nothing is checked: Return cancels, Down
// goes to the last row; then the keys move within the rows and Return answers ok.
TEST_F(ResolutionDropdownTest, KeysMoveTheChoiceWithinTheRows)
{
    // 800x600 is not in the list, so no row is chosen at the start.
    modes->preferredMode = VideoMode(800, 600, 32);
    RefCounterPtr<impl::ResolutionDropdown> dropdown = Open();
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(dropdown->GetSelectedMode().IsNull());
    // Return with no row chosen ends the dropdown with Cancel.
    Press(e_Key::Return);
    EXPECT_FALSE(dropdown->IsScreenLoopRunning());
    EXPECT_EQ(dropdown->GetModalResult(), e_ModalResult::Cancel);

    dropdown = Open();
    // With nothing chosen, Down starts at the last row, index 2.
    Press(e_Key::Down);
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{false, false, true}));
    // Down on the last row stays there; it does not wrap around.
    Press(e_Key::Down);
    EXPECT_EQ(dropdown->GetSelectedIndex(), 2);
    // Home goes to the first row. Up there stays at index 0.
    Press(e_Key::Home);
    Press(e_Key::Up);
    EXPECT_EQ(dropdown->GetSelectedIndex(), 0);
    Press(e_Key::End);
    Press(e_Key::Up);
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{false, true, false}));
    // Return pressed with the second argument set does not confirm, and the loop keeps running. A
    // plain Return then answers Ok with row 1, which is 1280x720.
    Press(e_Key::Return, true);
    EXPECT_TRUE(dropdown->IsScreenLoopRunning());
    Press(e_Key::Return);
    EXPECT_EQ(dropdown->GetModalResult(), e_ModalResult::Ok);
    EXPECT_EQ(dropdown->GetSelectedMode(), VideoMode(1280, 720, 32));
}

// A click on a row's box chooses it; one between two rows' boxes, or on a row beside its box,
// closes the list with cancel.
TEST_F(ResolutionDropdownTest, OnlyAClickOnARowsBoxChoosesIt)
{
    RefCounterPtr<impl::ResolutionDropdown> dropdown = Open();
    const RectT<float> second = dropdown->GetRowCheckBoxes()[1]->GetGraphic()->GetPlacementRect(true);
    const RectT<float> third = dropdown->GetRowCheckBoxes()[2]->GetGraphic()->GetPlacementRect(true);
    // The gap must be wider than 2 units so that the midpoint between the two boxes falls outside
    // both of them.
    ASSERT_LT(second.bottom + 2.0f, third.top);
    const float x = (second.left + second.right) / 2;
    // Points are given in world coordinates and converted through the dropdown's own conversion,
    // because ClickAt takes window positions.
    const auto clickAt = [&](float worldX, float worldY) {
        ClickAt(dropdown->GetCoordConv().WorldToWindow(PointT<float>(worldX, worldY)));
    };
    clickAt(x, (second.bottom + third.top) / 2);
    EXPECT_FALSE(dropdown->IsScreenLoopRunning());
    EXPECT_EQ(dropdown->GetModalResult(), e_ModalResult::Cancel);
    // A cancelling click leaves the choice on the preferred row, index 0.
    EXPECT_EQ(dropdown->GetSelectedIndex(), 0);

    dropdown = Open();
    // This click is 40 units right of the second box, at the height of its row: on the row but
    // beside its box.
    clickAt(second.right + 40.0f, (second.top + second.bottom) / 2);
    EXPECT_EQ(dropdown->GetModalResult(), e_ModalResult::Cancel);
    EXPECT_FALSE(dropdown->IsScreenLoopRunning());

    dropdown = Open();
    // The centre of the third box chooses 1280x800 and answers Ok.
    clickAt(x, (third.top + third.bottom) / 2);
    EXPECT_EQ(dropdown->GetModalResult(), e_ModalResult::Ok);
    EXPECT_EQ(dropdown->GetSelectedMode(), VideoMode(1280, 800, 32));
    EXPECT_EQ(Checked(*dropdown), (std::vector<bool>{false, false, true}));
}

// A description without the rows' node, or with an empty source, names what is missing.
TEST_F(ResolutionDropdownTest, AMissingRowDescriptionIsNamed)
{
    // With an empty source, the error message must contain the "Source{os}" key.
    game.Edit("xml/framework.xml", "<Source>gfx/dropdown/row</Source>", "<Source></Source>");
    EXPECT_NE(test::ThrownMessage([this] { Open(); }).find("Source{os}"), std::string::npos);
    // The first edit left only one Dropdown with an empty Source, so this match is unique.
    // Renaming that node removes the rows' description altogether.
    game.Edit("xml/framework.xml", "<Dropdown><Source></Source>", "<Other><Source></Source>");
    game.Edit("xml/framework.xml", "top 0</Position></Dropdown>", "top 0</Position></Other>");
    const std::string missing = test::ThrownMessage([this] { Open(); });
    EXPECT_NE(missing.find("TPanel/Resolution. Missing or invalid child: Dropdown"), std::string::npos) << missing;
}

} // namespace
} // namespace zyn
