// Runs a fuzz target once over given inputs (files, or folders of files) without libFuzzer:
// with it the sanitizer build checks the corpora on the objects it built anyway, and the
// libFuzzer build with clang is needed only for fuzzing itself. A target that finds a fault
// aborts, as under libFuzzer; the last input named on the error output is the culprit.
// The empty input comes first, so that a target with no corpus is run too. As libFuzzer's
// "-timeout=N", an input that runs longer than N seconds ends the run with an error; the
// memory limits come from the sanitizer's options.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// What the alarm writes when an input runs out of time, made before the input starts: a
// signal handler may only write.
char g_TimeoutMessage[4096];

void OnTimeout(int)
{
    const ssize_t written = write(STDERR_FILENO, g_TimeoutMessage, std::strlen(g_TimeoutMessage));
    (void)written;
    _exit(70);
}

// Runs the target on the bytes under the time limit (0: none).
void RunInput(const std::vector<char> & bytes, const char * name, unsigned seconds)
{
    std::fprintf(stderr, "input %s\n", name);
    std::snprintf(g_TimeoutMessage, sizeof(g_TimeoutMessage), "timeout: input %s ran longer than %u s\n", name,
                  seconds);
    // As under libFuzzer, an empty input still comes with a valid pointer.
    const std::uint8_t none = 0;
    const auto * data = bytes.empty() ? &none : reinterpret_cast<const std::uint8_t *>(bytes.data());
    alarm(seconds);
    LLVMFuzzerTestOneInput(data, bytes.size());
    alarm(0);
}

bool Replay(const std::filesystem::path & input, unsigned seconds)
{
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    RunInput(bytes, input.c_str(), seconds);
    return true;
}

} // namespace

int main(int argc, char ** argv)
{
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    const char c_TimeoutFlag[] = "-timeout=";
    unsigned seconds = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], c_TimeoutFlag, sizeof(c_TimeoutFlag) - 1) == 0) {
            seconds = static_cast<unsigned>(std::strtoul(argv[i] + sizeof(c_TimeoutFlag) - 1, nullptr, 10));
            continue;
        }
        const std::vector<std::filesystem::path> found = InputsOf(argv[i]);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    std::signal(SIGALRM, OnTimeout);
    RunInput({}, "(empty)", seconds);
    int count = 1;
    for (const std::filesystem::path & input : inputs) {
        if (!Replay(input, seconds)) {
            return 1;
        }
        ++count;
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
