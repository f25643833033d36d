/*
 * Maps the whole cap once and copies each piece behind the last, so held bytes never move until
 * bytes() copies them out.
 */
#include "common/BodyBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace tavrin {

BodyBuffer::BodyBuffer(qint64 cap) : m_cap(std::max<qint64>(0, cap))
{
    if (m_cap == 0)
        return;
    void* mapped = mmap(nullptr, size_t(m_cap), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                        0);
    if (mapped != MAP_FAILED)
        m_data = static_cast<char*>(mapped);
}

BodyBuffer::~BodyBuffer()
{
    if (m_data)
        munmap(m_data, size_t(m_cap));
}

qint64 BodyBuffer::append(const char* data, qint64 count)
{
    // room() is 0 without a mapping, so a null m_data is never written; with a cap of 10 and 8
    // held, 5 more bytes give 2.
    const qint64 taken = std::clamp<qint64>(count, 0, room());
    if (taken > 0)
        std::memcpy(m_data + m_size, data, size_t(taken));
    m_size += taken;
    return taken;
}

QByteArray BodyBuffer::bytes() const
{
    return m_size > 0 ? QByteArray(m_data, qsizetype(m_size)) : QByteArray();
}

} // namespace tavrin
