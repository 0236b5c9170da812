#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zyn::impl {

// One logical stream of a movie: its libogg stream state, its three header packets and the
// byte positions of the pages whose data the stream state still holds, so that a packet
// can be traced back to the page it began on.
class BasicDecoder {
public:
    // The stream state takes the serial number of the stream's first page.
    explicit BasicDecoder(int serialNumber);
    virtual ~BasicDecoder();
    BasicDecoder(const BasicDecoder &) = delete;
    BasicDecoder & operator=(const BasicDecoder &) = delete;

    bool AreHeadersComplete() const { return m_HeaderCount == 3; }
    virtual float GetCurrentTime() const = 0;
    // Forgets the position, for a seek.
    virtual void ResetPosition() = 0;

    // Gives the page to the stream state; false for a page of another stream. Headers are
    // read from it while they are incomplete.
    bool FeedPage(ogg_page & page, int pagePosition);
    // Reads the header packets the stream state already holds, from the first.
    void ReadHeaders();
    // Decodes one packet taken from the stream state: a header while the headers are
    // incomplete, data after.
    bool DecodePacket(ogg_packet & packet);
    // Drops the positions of pages whose data has been taken out.
    void ReleaseConsumedPages();
    ogg_stream_state & GetStreamState() { return m_StreamState; }
    std::int64_t GetPosition() const { return m_Position; }

protected:
    // Prepares the library state before the header packets are read.
    virtual void ResetHeaders() = 0;
    virtual bool DecodeDataPacket(ogg_packet & packet) = 0;
    virtual bool DecodeHeaderPacket(ogg_packet & packet) = 0;

    void AddPagePosition(int position, int bodyLength);
    // The position of the page that the next packet begins on; -1 when none is held.
    int GetFirstPagePosition() const;
    void ResetStream();

    int m_HeaderCount = 0;
    std::int64_t m_Position = 0;

private:
    ogg_stream_state m_StreamState;
    std::vector<std::pair<int, int>> m_Pages;
};

} // namespace zyn::impl
