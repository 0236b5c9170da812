/*
 * Feeds the pages of one logical Ogg stream into its libogg stream state and, while fewer than
 * three headers are decoded, takes header packets out for the subclass's DecodeHeaderPacket. A
 * list of (byte position, body length) pairs follows the pages whose bytes the stream state still
 * holds. ReleaseConsumedPages trims it after packets are taken, so GetFirstPagePosition names the
 * page the next packet begins on.
 */
#include "engine/video/BasicDecoder.h"

#include <algorithm>

namespace zyn::impl {

BasicDecoder::BasicDecoder(int serialNumber)
{
    ogg_stream_init(&m_StreamState, serialNumber);
}

BasicDecoder::~BasicDecoder()
{
    ogg_stream_clear(&m_StreamState);
}

bool BasicDecoder::FeedPage(ogg_page & page, int pagePosition)
{
    if (ogg_stream_pagein(&m_StreamState, &page) != 0) {
        return false;
    }
    // A page fed twice at the same position stays listed once.
    AddPagePosition(pagePosition, static_cast<int>(page.body_len));
    ogg_packet packet;
    while (!AreHeadersComplete() && ogg_stream_packetout(&m_StreamState, &packet) == 1) {
        // A header the subclass rejects ends the loop, yet the page itself is still accepted.
        if (!DecodeHeaderPacket(packet)) {
            break;
        }
        ReleaseConsumedPages();
    }
    return true;
}

void BasicDecoder::ReadHeaders()
{
    m_Pages.clear();
    ResetHeaders();
    ogg_packet packet;
    while (!AreHeadersComplete() && ogg_stream_packetout(&m_StreamState, &packet) == 1) {
        if (!DecodeHeaderPacket(packet)) {
            break;
        }
    }
}

bool BasicDecoder::DecodePacket(ogg_packet & packet)
{
    return AreHeadersComplete() ? DecodeDataPacket(packet) : DecodeHeaderPacket(packet);
}

void BasicDecoder::AddPagePosition(int position, int bodyLength)
{
    const auto listed = std::find_if(m_Pages.begin(), m_Pages.end(),
                                     [position](const std::pair<int, int> & page) { return page.first == position; });
    if (listed == m_Pages.end()) {
        m_Pages.emplace_back(position, bodyLength);
    }
}

void BasicDecoder::ReleaseConsumedPages()
{
    // Bytes of page bodies still in the stream state that no packet has taken out yet.
    long unread = m_StreamState.body_fill - m_StreamState.body_returned;
    if (unread <= 0) {
        m_Pages.clear();
        return;
    }
    // Walks back from the newest page until the unread bytes are covered; the pages before it are
    // dropped. Pages of 100, 200 and 300 bytes with 250 unread: 250 - 300 < 0 stops at index 2, so
    // only the last page stays.
    std::size_t first = m_Pages.size();
    while (first > 0 && unread > 0) {
        --first;
        unread -= m_Pages[first].second;
    }
    m_Pages.erase(m_Pages.begin(), m_Pages.begin() + static_cast<std::ptrdiff_t>(first));
}

int BasicDecoder::GetFirstPagePosition() const
{
    return m_Pages.empty() ? -1 : m_Pages.front().first;
}

void BasicDecoder::ResetStream()
{
    m_Pages.clear();
    ogg_stream_reset(&m_StreamState);
}

} // namespace zyn::impl
