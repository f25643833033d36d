#pragma once

// Input bytes as a peer's stream arrives: the first byte picks the chunk size (1 to 64), so the
// corpus also explores how a message is split on the wire; the rest is fed in chunks of it.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace tavrin::fuzz {

template <typename Feed>
void inChunks(const uint8_t* data, size_t size, Feed&& feed)
{
    if (size == 0)
        return;
    const qsizetype chunk = data[0] % 64 + 1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        feed(bytes.mid(at, chunk));
}

} // namespace tavrin::fuzz
