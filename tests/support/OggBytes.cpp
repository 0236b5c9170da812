/*
 * Encodes a sine tone as Ogg Vorbis bytes in memory with libvorbis and libogg. The three header
 * packets are flushed to their own pages first. The samples then go in blocks, and after each
 * block Drain moves whatever packets the encoder has finished into pages of the output.
 */
#include "support/OggBytes.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace zyn::test {
namespace {

void AppendPage(const ogg_page & page, std::vector<unsigned char> & out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet of the encoder into pages of the stream.
void Drain(vorbis_dsp_state & dsp, vorbis_block & block, ogg_stream_state & stream, std::vector<unsigned char> & out)
{
    // Each finished block is analysed and passed through the bitrate manager, which may hold
    // packets back; pageout hands over only full pages, and the rest waits for the final flush.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page)) {
                AppendPage(page, out);
            }
        }
    }
}

} // namespace

std::vector<unsigned char> EncodeOggTone(float seconds, float frequency, int rate, int channels)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<unsigned char> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        AppendPage(page, out);
    }

    // Samples per channel, truncated: 1 second at 22050 gives 22050, written as 21 blocks of 1024
    // and one of 546.
    const long total = static_cast<long>(seconds * static_cast<float>(rate));
    constexpr long c_Block = 1024;
    for (long done = 0; done < total; done += c_Block) {
        const long count = std::min(c_Block, total - done);
        float ** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / rate;
            // Amplitude 0.5, with the same value written to every channel.
            const float sample = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * t));
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] = sample;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        Drain(dsp, block, stream, out);
    }
    // Writing zero samples marks the end of the stream, so the last packets come out.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page)) {
        AppendPage(page, out);
    }

    // Cleared in the reverse order of their setting up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace zyn::test
