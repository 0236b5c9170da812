#include "engine/resources/ResourceLoader.h"
#include "engine/sound/CadiSoundEngine.h"

#include "support/FakeWindow.h"
#include "support/OggBytes.h"
#include "support/SoundFrames.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zyn::CadiSoundEngine;
using zyn::RefCounterPtr;

// A data folder with a short effect, a long music and their catalogue, on OpenAL-soft's
// null device (it mixes in real time and plays nothing). Removed at the end of the process.
class SoundData {
public:
    SoundData()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::filesystem::create_directories(m_Folder.Path() + "/GameData/sfx");
        std::filesystem::create_directories(m_Folder.Path() + "/GameData/xml");
        Write("sfx/click.ogg", zyn::test::EncodeOggTone(0.5f, 880.0f, 44100, 1));
        Write("sfx/music.ogg", zyn::test::EncodeOggTone(30.0f, 220.0f, 44100, 2));
        std::ofstream(m_Folder.Path() + "/GameData/xml/sfx.xml")
            << "<sfx><Click><File1>click.ogg</File1></Click>"
               "<Prepared><File1>click.ogg</File1><Prepare>1</Prepare></Prepared>"
               "<Loop><File1>click.ogg</File1><Loop>1</Loop></Loop>"
               "<Music><File1>music.ogg</File1><Loop>1</Loop><Type>music</Type></Music></sfx>";
        zyn::ResourceLoader::Instance().SetDataDirectory(m_Folder.Path());
    }

private:
    void Write(const std::string & name, const std::vector<unsigned char> & bytes)
    {
        std::ofstream(m_Folder.Path() + "/GameData/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    zyn::test::TempFolder m_Folder;
};

RefCounterPtr<CadiSoundEngine> MakeEngine()
{
    static SoundData s_Data;
    static RefCounterPtr<zyn::test::FakeWindow> s_Window = new zyn::test::FakeWindow(zyn::VideoMode(), false);
    return new CadiSoundEngine(*s_Window);
}

// One StartSound of a one-file event; the cue is stopped outside the measured time.
void StartSound(benchmark::State & state, const char * event, bool prepare)
{
    const RefCounterPtr<CadiSoundEngine> engine = MakeEngine();
    if (prepare) {
        engine->PrepareSounds();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->StartSound(event, false));
        state.PauseTiming();
        engine->StopAllSounds(false);
        state.ResumeTiming();
    }
}

void BM_StartSoundCold(benchmark::State & state)
{
    StartSound(state, "Click", false);
}
BENCHMARK(BM_StartSoundCold)->Unit(benchmark::kMicrosecond);

void BM_StartSoundPreloaded(benchmark::State & state)
{
    StartSound(state, "Prepared", true);
}
BENCHMARK(BM_StartSoundPreloaded)->Unit(benchmark::kMicrosecond);

// One frame of the cue engine with 32 looping cues: 28 effects and 4 streamed musics.
void BM_EngineUpdate32Cues(benchmark::State & state)
{
    const RefCounterPtr<CadiSoundEngine> engine = MakeEngine();
    for (int i = 0; i < 32; ++i) {
        engine->StartSound(i < 28 ? "Loop" : "Music", true);
    }
    for (auto _ : state) {
        zyn::test::FireSuperCalcScene(1.0f / 60.0f);
    }
    engine->StopAllSounds(false);
}
BENCHMARK(BM_EngineUpdate32Cues)->Unit(benchmark::kMicrosecond);

} // namespace
