#include "engine/controls/TButton.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/FileSystem.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenManager.h"
#include "engine/standard_screens/CrashHandlingScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "support/FakeWindow.h"
#include "support/FormServer.h"
#include "support/GameDataFolder.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace zyn;

constexpr int c_LogFiles = 5;
constexpr std::size_t c_LogFileSize = 10 * 1000 * 1000;

// The crash screen with an Upload and a TryAgain button (invisible ones), its bar and its
// Fail panel, sending to the loopback server, which throws the posts away.
std::string Description(const std::string & url)
{
    const std::string button = "<SourceMask>rect:80, 30</SourceMask><Position>abs 50, abs 200</Position>";
    return "<framework><CrashHandling><AutoURL>" + url +
           "</AutoURL></CrashHandling><Screens><CrashHandling><TObjects><TPanel>"
           "<Wait><TObjects>"
           "<TImage><ProgressDone><Source>gfx/block</Source><Position>abs 50, abs 100</Position></ProgressDone></TImage>"
           "<TButton><Upload>" + button + "</Upload><TryAgain>" + button + "</TryAgain></TButton>"
           "</TObjects></Wait>"
           "<Fail><TObjects><TText><Reason><Source>gfx/font</Source><Width>400</Width><Height>100</Height></Reason></TText>"
           "<TButton><UseWeb>" + button + "</UseWeb><SendMail>" + button + "</SendMail></TButton></TObjects></Fail>"
           "<Success><Width>10</Width><Height>10</Height></Success>"
           "</TPanel></TObjects></CrashHandling></Screens></framework>";
}

// 50 MB of logs of the previous run, and the crash screen active in its loop.
struct UploadScene {
    UploadScene()
    {
        data.Write("xml/framework.xml", Description(server.Url("record=0")));
        data.Write("gfx/block.bmp", test::BmpBytes(*test::MakeFilled(40, 20, Color(0, 200, 200, 255))));
        test::WriteFixedFont(data, "gfx/font", test::PrintableAscii());
        const std::string logs = DebugLog::Instance().GetLogDirectory(e_LogGeneration::Previous);
        FileSystem::Instance().CreateFolder(logs);
        const std::string bytes(c_LogFileSize, 'L');
        for (int i = 0; i < c_LogFiles; ++i) {
            test::WriteFileBytes(logs + "/log" + std::to_string(i) + ".log", bytes);
        }
        screen = new impl::CrashHandlingScreen(*manager, ProgressInfo::NoProgress());
        screen->SetActive(true);
        screen->InitScreenLoop(false);
        screen->GetObjects().FindTypedObjectDeep("Upload", upload);
        screen->GetObjects().FindTypedObjectDeep("TryAgain", tryAgain);
        screen->GetObjects().FindTypedObjectDeep("Success", success);
    }
    ~UploadScene()
    {
        // The buttons and panel belong to the screen's objects: let them go before the screen.
        upload.Reset();
        tryAgain.Reset();
        success.Reset();
        screen->SetActive(false);
        screen.Reset();
        manager->ReleaseScreens();
    }

    // The frame in which the player presses Upload: the files are read and the post set out.
    void StartFrame() const
    {
        screen->OnButtonClick(*upload);
        screen->CalcScene();
    }
    // Back to waiting, the upload dropped.
    void Reset() const { screen->OnButtonClick(*tryAgain); }

    test::GameDataFolder data;  // first: it starts the engine's singletons afresh
    test::FormServer server;
    RefCounterPtr<test::FakeWindow> window{new test::FakeWindow(VideoMode(800, 600, 32), false)};
    RefCounterPtr<impl::RecordingRenderer> renderer{new impl::RecordingRenderer(*window)};
    RefCounterPtr<GameContext> context{new GameContext(*renderer)};
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*context, nullptr)};
    RefCounterPtr<impl::CrashHandlingScreen> screen;
    RefCounterPtr<TButton> upload;
    RefCounterPtr<TButton> tryAgain;
    RefCounterPtr<TPanel> success;
};

// The frame that starts an upload of 50 MB of logs.
void BM_CrashUploadStartFrame(benchmark::State & state)
{
    UploadScene scene;
    for (auto _ : state) {
        scene.StartFrame();
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(c_LogFiles * c_LogFileSize));
}
BENCHMARK(BM_CrashUploadStartFrame)->Unit(benchmark::kMillisecond);

// A frame that polls a running upload of 50 MB; a finished upload starts again untimed.
void BM_CrashUploadPollFrame(benchmark::State & state)
{
    UploadScene scene;
    scene.StartFrame();
    long long uploads = 0;
    for (auto _ : state) {
        scene.screen->CalcScene();
        if (scene.success->IsEnabled()) {
            state.PauseTiming();
            ++uploads;
            scene.Reset();
            scene.StartFrame();
            state.ResumeTiming();
        }
    }
    state.counters["uploads"] = static_cast<double>(uploads);
    state.counters["frames_per_upload"] =
        uploads > 0 ? static_cast<double>(state.iterations()) / static_cast<double>(uploads) : 0.0;
}
BENCHMARK(BM_CrashUploadPollFrame)->Unit(benchmark::kMicrosecond);

} // namespace
