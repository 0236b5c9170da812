// Shows arbitrary remark lines ("id, face, font, sound"), which come from level scripts and
// saved games, through a remark on the tests' stub host. Whatever the line, showing it never
// crashes, and a face handed to the interface is a picture inside the story folder.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"
#include "ScriptFuzz.h"

#include "engine/screens/ScreenManager.h"
#include "game/ui/Remark.h"
#include "game/ui/RemarkUI.h"
#include "game/ui/RemarkWaitedOp.h"

#include "support/ScreenSetup.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

const std::string c_FaceFolder = "gfx/project/game/story/";

// Keeps nothing: it checks each face it is asked to show.
class FaceCheckingUI : public TarnelCore::RemarkUI {
public:
    void ShowText(const std::string &, const std::string & face, const std::string &, const std::string &) override
    {
        m_Showing = true;
        if (face.empty()) {
            return;
        }
        const std::string piece = face.substr(0, c_FaceFolder.size());
        const std::string rest = face.substr(piece.size());
        zyn::fuzz::Check(piece == c_FaceFolder && !rest.empty() && rest.front() != '/');
        zyn::fuzz::Check(rest.find("..") == std::string::npos && rest.find('\\') == std::string::npos &&
                         rest.find(':') == std::string::npos);
    }
    void RequestClose() override { m_Showing = false; }
    void SetHidden(bool) override {}
    bool IsShowing() const override { return m_Showing; }
    zyn::RectT<float> GetRect() const override { return zyn::RectT<float>(0.0f, 0.0f, 0.0f, 0.0f); }

private:
    bool m_Showing = false;
};

void WriteRemarkTexts()
{
    static const bool s_Written = [] {
        fuzz::WriteDataFile("xml/text_project.xml",
                            "<Texts><Remarks><a><EN>A {n}</EN></a><b_singular><EN>one</EN></b_singular>"
                            "<b_plural><EN>many</EN></b_plural></Remarks></Texts>");
        return true;
    }();
    (void)s_Written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    if (size > 4096) {
        return 0;
    }
    zyn::fuzz::QuietLog();
    WriteRemarkTexts();
    zyn::test::ScriptHostStub & host = zyn::fuzz::StubHost(1);
    static const zyn::RefCounterPtr<zyn::test::ProbeScreen> s_Interface(
        new zyn::test::ProbeScreen(host.GetScreenManager().GetContext(), "interface"));
    const zyn::RefCounterPtr<FaceCheckingUI> ui(new FaceCheckingUI);
    const zyn::RefCounterPtr<TarnelCore::Remark> remark(new TarnelCore::Remark(host.GetGameState(), *ui, *s_Interface));
    std::istringstream lines(std::string(reinterpret_cast<const char *>(data), size));
    for (std::string line; std::getline(lines, line);) {
        zyn::RefCounterPtr<TarnelCore::RemarkWaitedOp> waited;
        TarnelCore::ShowRemark(*remark, line, waited, false, false, 0);
        ui->RequestClose();
    }
    return 0;
}
