/*
 * Records what a fake keypad is sent and when, by hooking callbacks into the state it shares with
 * the fake HID layer. The free functions turn trace entries back into bytes and build the reports
 * and images that tests compare with.
 */
#include "tests/keypad-helper/RecordedKeypad.h"

#include <QBuffer>

namespace tavrin::test {

RecordedKeypad::RecordedKeypad(FakeKeypadScript script) : m_state(std::make_shared<FakeKeypadState>()), m_hid(m_state)
{
    m_state->script = std::move(script);
    // Both callbacks hold this object's address, so it must stay where it was built for as long as
    // the state is in use.
    m_state->trace = [this](const QByteArray& entry) {
        m_trace.append(entry);
        if (entry.startsWith("write "))
            m_writeTimes.append(m_now);
    };
    m_state->idle = [this](int timeoutMs) {
        // The clock moves before onIdle runs, so the callback sees the time at which the read gave
        // up.
        m_now += std::chrono::milliseconds(timeoutMs);
        if (onIdle)
            onIdle(m_now);
    };
}

QList<QByteArray> RecordedKeypad::writes() const
{
    return writtenReports(m_trace);
}

QList<QByteArray> writtenReports(const QList<QByteArray>& trace)
{
    QList<QByteArray> reports;
    for (const QByteArray& entry : trace)
        if (entry.startsWith("write "))
            reports.append(QByteArray::fromHex(entry.mid(6)));
    return reports;
}

QByteArray report(const char* hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    bytes.append(QByteArray(1025 - bytes.size(), '\0'));
    return bytes;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace tavrin::test
