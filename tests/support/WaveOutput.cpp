/*
 * Runs this test program again as a child whose OpenAL output goes to a wave file, then reads that
 * file back. Marks in marks.txt become output seconds, and sox measures stretches of the sound.
 * RunSelfWithWaveOutput returns only when the child ends, so out.wav and marks.txt are complete
 * when a WaveOutput reads them.
 */
#include "support/WaveOutput.h"

#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zyn::test {

long FileSize(const std::string & path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

void RunSelfWithWaveOutput(const std::string & folder, const std::string & childVariable, const std::string & filter)
{
    const std::string conf = folder + "/alsoft.conf";
    // Wave driver at 44100 Hz, stereo, 16-bit, which matches c_WaveBytesPerSecond, writing
    // folder/out.wav.
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                           "[wave]\nfile = "
                        << folder << "/out.wav\n";
    // readlink does not end its result with a null byte; the zeroed buffer, with one byte held
    // back, keeps self terminated.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string output = folder + "/child.txt";
    const std::string command = "ALSOFT_CONF=" + QuoteForShell(conf) + " ALSOFT_DRIVERS=wave " + childVariable + "=" +
                                QuoteForShell(folder) + " " + QuoteForShell(self) + " --gtest_filter=" + filter +
                                " > " + QuoteForShell(output) + " 2>&1";
    EXPECT_EQ(RunCommand(command), 0) << ReadWholeFile(output);
}

WaveOutput::WaveOutput(const std::string & folder) : m_Path(folder + "/out.wav")
{
    const long frames = std::atol(CommandOutput("soxi -s " + QuoteForShell(m_Path)).c_str());
    // The header is whatever the file holds beyond four bytes a frame: a 176444-byte file of 44100
    // frames gives 44.
    const long header = FileSize(m_Path) - frames * 4;
    std::ifstream marks(folder + "/marks.txt");
    for (std::string line; std::getline(marks, line);) {
        std::istringstream words(line);
        std::string name;
        long bytes = 0;
        // Lines without a name and a number are skipped.
        if (words >> name >> bytes) {
            // The driver writes the file from the moment the device opens: before that,
            // nothing has been played.
            m_Marks[name] = static_cast<double>(std::max(0L, bytes - header)) / c_WaveBytesPerSecond;
        }
    }
}

double WaveOutput::Mark(const std::string & name) const
{
    const auto found = m_Marks.find(name);
    // A missing mark fails the test but still returns 0, so the caller can go on.
    EXPECT_NE(found, m_Marks.end()) << name;
    return found == m_Marks.end() ? 0.0 : found->second;
}

double WaveOutput::Stat(const std::string & value, double start, double length, const std::string & effect) const
{
    std::ostringstream command;
    command << "sox " << QuoteForShell(m_Path) << " -n trim " << start << ' ' << length << ' ' << effect << " stat";
    const std::string output = CommandOutput(command.str());
    const std::size_t at = output.find(value);
    EXPECT_NE(at, std::string::npos) << output;
    // Reads the number after the colon that follows value; a missing value gives -1.
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + output.find(':', at) + 1);
}

} // namespace zyn::test
