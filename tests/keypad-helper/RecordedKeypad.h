#pragma once

// A fake keypad in this process whose trace is kept in a list, with a clock of its own that
// only moves when a read waits for its time-out.

#include "tests/keypad-helper/FakeKeypad/FakeHidLayer.h"

#include <QImage>
#include <QList>

#include <chrono>

namespace tavrin::test {

class RecordedKeypad {
public:
    explicit RecordedKeypad(FakeKeypadScript script = {});

    FakeKeypadState& state() { return *m_state; }
    FakeHidLayer& hid() { return m_hid; }
    const QList<QByteArray>& trace() const { return m_trace; }
    // The output reports in the order they were sent, with the clock's time of each.
    QList<QByteArray> writes() const;
    QList<std::chrono::milliseconds> writeTimes() const { return m_writeTimes; }
    std::chrono::milliseconds now() const { return m_now; }
    // Called with the clock's time after each idle read.
    std::function<void(std::chrono::milliseconds)> onIdle;

private:
    std::shared_ptr<FakeKeypadState> m_state;
    FakeHidLayer m_hid;
    QList<QByteArray> m_trace;
    QList<std::chrono::milliseconds> m_writeTimes;
    std::chrono::milliseconds m_now{0};
};

// The output reports of a fake keypad's trace, whole, in the order they were sent.
QList<QByteArray> writtenReports(const QList<QByteArray>& trace);
// A command as the keypad's protocol spells it (hexadecimal), padded with zero bytes to one
// output report of 1025 bytes.
QByteArray report(const char* hex);
QByteArray pngBytes(const QImage& image);
QImage filled(int width, int height, QColor colour);

} // namespace tavrin::test
