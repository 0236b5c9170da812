#include "engine/platform/DataHomeFolderPosix.h"
#include "engine/runtime/FileSystem.h"

#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// A chain of folders "d/d/…/d", depth deep, in the folder, made one level at a time (its path
// is longer than a path may be).
bool MakeChain(const std::string & path, int depth)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        return false;
    }
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; folder >= 0 && level < depth; ++level) {
        const int next = ::mkdirat(folder, "d", 0700) == 0 ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(folder);
        folder = next;
    }
    if (folder < 0) {
        return false;
    }
    ::close(folder);
    return true;
}

// Removing a deep chain of folders below the held data home, as the log's rotation removes the
// previous run's log folder: each folder is walked once by its handle, so the time grows with
// the depth, not with its square.
void BM_RemoveDeepChainInTheDataHome(benchmark::State & state)
{
    const zyn::test::TempFolder folder;
    const int held = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    zyn::DataHomeFolderPosix::Hold(folder.Path(), held);
    ::close(held);
    const std::string chain = folder / "ProgramLog-Previous";
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!MakeChain(chain, depth)) {
            state.SkipWithError("the chain could not be made");
            break;
        }
        state.ResumeTiming();
        zyn::FileSystem::Instance().RemoveFolder(chain);
    }
    state.SetComplexityN(depth);
}
BENCHMARK(BM_RemoveDeepChainInTheDataHome)->Arg(500)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
