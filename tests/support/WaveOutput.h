#pragma once

#include <map>
#include <string>

namespace zyn::test {

// Sound checked as it comes out: OpenAL-soft's wave driver writes 44100 frames a second of
// two 16-bit samples to FOLDER/out.wav. OpenAL reads its configuration once per process, so
// whatever plays runs in a child process, this test program again limited to one test, which
// finds FOLDER in an environment variable and may use the growing file as its clock.
constexpr double c_WaveBytesPerSecond = 44100.0 * 4.0;

// The size of a file in bytes; 0 when there is none.
long FileSize(const std::string & path);

// Runs this program with --gtest_filter=filter on the wave driver writing to folder, with
// childVariable=folder in its environment; its output goes to folder/child.txt. A failing
// child fails the calling test, with that output.
void RunSelfWithWaveOutput(const std::string & folder, const std::string & childVariable, const std::string & filter);

// The parent's view of a child's FOLDER/out.wav, and of the output positions that the child
// noted in FOLDER/marks.txt as lines "NAME BYTES" (the size of out.wav at that moment).
class WaveOutput {
public:
    explicit WaveOutput(const std::string & folder);

    // The output second at which the child noted the mark.
    double Mark(const std::string & name) const;
    // A value of `sox ... stat` ("RMS     amplitude", "Rough   frequency") over a stretch
    // of the output, after the sox effect.
    double Stat(const std::string & value, double start, double length, const std::string & effect = "") const;
    double Rms(double start, double length, const std::string & effect = "") const
    {
        return Stat("RMS     amplitude", start, length, effect);
    }

private:
    std::string m_Path;
    std::map<std::string, double> m_Marks;
};

} // namespace zyn::test
