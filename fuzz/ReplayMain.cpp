// Runs a fuzz target once over given inputs (files, or folders of files) without libFuzzer:
// with it the sanitizer build checks the corpora on the objects it built anyway, and the
// libFuzzer build with clang is needed only for fuzzing itself. A target that finds a fault
// aborts, as under libFuzzer; the last input named on the error output is the culprit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int * argc, char *** argv);

namespace {

// The files of a folder in name order, so that a run is the same on every machine.
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path & path)
{
    if (!std::filesystem::is_directory(path)) {
        return {path};
    }
    std::vector<std::filesystem::path> inputs;
    for (const auto & entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

bool Replay(const std::filesystem::path & input)
{
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "input %s\n", input.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char ** argv)
{
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path & input : InputsOf(argv[i])) {
            if (!Replay(input)) {
                return 1;
            }
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
