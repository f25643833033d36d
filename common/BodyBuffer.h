#pragma once

// The bytes of one answer body as they come, up to a cap fixed at the start, in a private
// anonymous mapping reserved once for the whole cap: the system lends its pages only as they are
// written and takes every one of them back when the buffer goes. The allocator never holds the
// body, so an exchange leaves nothing of a large answer in the heap arena of the thread that ran
// it, however small the pieces it came in (each thread of a pool has its own arena, which keeps
// what it once held).

#include <QByteArray>
#include <QtGlobal>

namespace tavrin {

class BodyBuffer final {
public:
    // No mapping for a cap of 0; reserved() is false when the system would not map the cap.
    explicit BodyBuffer(qint64 cap);
    ~BodyBuffer();
    Q_DISABLE_COPY_MOVE(BodyBuffer)

    bool reserved() const { return m_cap == 0 || m_data != nullptr; }
    qint64 size() const { return m_size; }
    qint64 room() const { return m_data ? m_cap - m_size : 0; }
    // Takes up to room() bytes of `data`; returns how many it took.
    qint64 append(const char* data, qint64 count);
    // The bytes so far, as one array of their own size.
    QByteArray bytes() const;

private:
    char* m_data = nullptr;
    qint64 m_cap = 0;
    qint64 m_size = 0;
};

} // namespace tavrin
