#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// Movies made by ffmpeg from its test sources. The size is WxH, the picture layout an
// ffmpeg pixel format (yuv420p, yuv422p, yuv444p); sound is a 440 Hz tone.
struct MovieSpec {
    std::string size = "64x48";
    std::string pixelFormat = "yuv420p";
    double seconds = 1.0;
    int rate = 25;
    bool sound = true;
    int soundRate = 22050;
    int soundChannels = 1;
    bool flacStream = false;
    bool picture = true;
};

// Writes the movie to path; false when ffmpeg fails.
bool MakeMovie(const std::string & path, const MovieSpec & spec);

// The bytes of such a movie, made once per program for each spec; empty when ffmpeg fails.
const std::string & MovieBytes(const MovieSpec & spec);

// ffmpeg's own decoding of a movie: the pictures as raw planes in the movie's pixel
// format, and the first sound stream as 16-bit samples.
std::vector<unsigned char> DecodePicturesWithFfmpeg(const std::string & path, const std::string & pixelFormat);
std::vector<short> DecodeSoundWithFfmpeg(const std::string & path);

std::vector<unsigned char> ReadBinaryFile(const std::string & path);

} // namespace zyn::test
