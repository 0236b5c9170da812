/*
 * Makes Ogg movies from ffmpeg's generated picture and tones, caches their bytes per spec for the
 * program's run, and decodes movies back with ffmpeg so tests can compare against the engine's
 * decoding. MakeCommand is the one place the ffmpeg command is built; MovieBytes reuses it with an
 * empty path as its cache key.
 */
#include "support/MovieFiles.h"

#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace zyn::test {

namespace {

std::string MakeCommand(const MovieSpec & spec, const std::string & path);

} // namespace

bool MakeMovie(const std::string & path, const MovieSpec & spec)
{
    return RunCommand(MakeCommand(spec, path)) == 0;
}

const std::string & MovieBytes(const MovieSpec & spec)
{
    static TempFolder s_Folder;
    static std::map<std::string, std::string> s_Movies;
    // The key is the command without an output path, so two specs giving the same command share
    // one movie; a failed making stays cached as empty bytes and is not retried, and map entries
    // never move, so the returned reference stays valid.
    const std::string key = MakeCommand(spec, std::string());
    auto found = s_Movies.find(key);
    if (found == s_Movies.end()) {
        const std::string path = s_Folder / (std::to_string(s_Movies.size()) + ".ogv");
        found = s_Movies.emplace(key, MakeMovie(path, spec) ? ReadFileBytes(path) : std::string()).first;
    }
    return found->second;
}

namespace {

std::string MakeCommand(const MovieSpec & spec, const std::string & path)
{
    std::ostringstream command;
    command << "ffmpeg -hide_banner -loglevel error -y";
    if (spec.picture) {
        command << " -f lavfi -i testsrc=size=" << spec.size << ":rate=" << spec.rate << ":duration=" << spec.seconds;
    }
    // One channel is mono, two is stereo, any other count is 5.1.
    const char * layout = spec.soundChannels == 1 ? "mono" : spec.soundChannels == 2 ? "stereo" : "5.1";
    if (spec.sound) {
        command << " -f lavfi -i sine=frequency=440:sample_rate=" << spec.soundRate << ":duration=" << spec.seconds;
    }
    if (spec.flacStream) {
        command << " -f lavfi -i sine=frequency=660:sample_rate=" << spec.soundRate << ":duration=" << spec.seconds;
    }
    // The -map numbers count the inputs in the order of the -i options above, so the three blocks
    // must keep that order; with no picture, the tone is input 0.
    int input = 0;
    if (spec.picture) {
        command << " -map " << input++ << " -c:v libtheora -q:v 7 -pix_fmt " << spec.pixelFormat;
    }
    if (spec.sound) {
        command << " -map " << input++ << " -c:a:0 libvorbis -ac " << spec.soundChannels
                << " -channel_layout:a:0 " << layout;
    }
    if (spec.flacStream) {
        command << " -map " << input++ << " -c:a:1 flac";
    }
    // Standard error is merged into the command's output.
    command << " -f ogg " << QuoteForShell(path) << " 2>&1";
    return command.str();
}

} // namespace

std::vector<unsigned char> ReadBinaryFile(const std::string & path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> DecodePicturesWithFfmpeg(const std::string & path, const std::string & pixelFormat)
{
    const std::string output = path + ".yuv";
    RunCommand("ffmpeg -hide_banner -loglevel error -y -i " + QuoteForShell(path) +
               " -map 0:v:0 -f rawvideo -pix_fmt " + pixelFormat + " " + QuoteForShell(output));
    return ReadBinaryFile(output);
}

std::vector<short> DecodeSoundWithFfmpeg(const std::string & path)
{
    const std::string output = path + ".pcm";
    RunCommand("ffmpeg -hide_banner -loglevel error -y -i " + QuoteForShell(path) + " -map 0:a:0 -f s16le " +
               QuoteForShell(output));
    const std::vector<unsigned char> bytes = ReadBinaryFile(output);
    // An odd last byte is left out of the samples.
    std::vector<short> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace zyn::test
