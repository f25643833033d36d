/*
 * Plays a scripted keypad interface through the state shared with the layer that opened it. Reads
 * consume the queued input reports first, then throw the scripted failure or idle, while writes
 * are counted and can fail at a chosen number. Counters and queue live in that state, so they
 * carry on across handles.
 */
#include "tests/keypad-helper/FakeKeypad/FakeHidHandle.h"

#include "keypad-helper/Tastrel/HidFailure.h"

#include <algorithm>

namespace tavrin::test {

FakeHidHandle::FakeHidHandle(std::shared_ptr<FakeKeypadState> state, QByteArray path)
    : m_state(std::move(state)), m_path(std::move(path))
{
}

FakeHidHandle::~FakeHidHandle()
{
    m_state->trace("close " + m_path);
}

QByteArray FakeHidHandle::featureReport(quint8 reportId, int size)
{
    m_state->trace("feature " + QByteArray::number(reportId) + ' ' + QByteArray::number(size));
    // The report ID leads, as byte 0, and counts towards size: size 4 gives the ID and three
    // script bytes. A shorter report is not padded.
    QByteArray report = QByteArray(1, char(reportId)) + m_state->script.featureReport;
    report.truncate(size);
    return report;
}

void FakeHidHandle::write(const QByteArray& report)
{
    // Counted before the comparison, so the first write is 1 and a failingWrite of 0 never
    // matches. The failing write leaves no trace entry.
    if (++m_state->writes == m_state->script.failingWrite)
        throw keypad::HidFailure(m_state->script.writeFailure);
    m_state->trace("write " + report.toHex());
}

int FakeHidHandle::read(unsigned char* buffer, int capacity, int timeoutMs)
{
    std::deque<QByteArray>& reports = m_state->script.inputReports;
    if (!reports.empty() && m_state->script.paceMs > 0) {
        // A paced report waits for its time, as a real keypad's next press does.
        const auto now = std::chrono::steady_clock::now();
        // With nothing played yet, the hour's step back puts the due time in the past, so the
        // first report is not held up.
        const auto due = m_state->lastPlayed.value_or(now - std::chrono::hours(1))
            + std::chrono::milliseconds(m_state->script.paceMs);
        if (now < due) {
            // The cast drops fractions, so 27.7 ms left becomes 27 + 1 = 28; without the 1, a
            // remainder below a millisecond would idle for 0.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
            m_state->idle(int(std::min<long long>(left, timeoutMs)));
            return 0;
        }
        m_state->lastPlayed = now;
        m_state->trace("played " + QByteArray::number(qint64(now.time_since_epoch().count())));
    }
    if (!reports.empty()) {
        const QByteArray report = reports.front();
        reports.pop_front();
        // Bytes beyond capacity are lost, since the report has already left the queue.
        const int count = std::min(int(report.size()), capacity);
        std::copy_n(report.constData(), count, buffer);
        return count;
    }
    if (m_state->script.readFailure)
        throw keypad::HidFailure(*m_state->script.readFailure);
    m_state->idle(timeoutMs);
    return 0;
}

} // namespace tavrin::test
