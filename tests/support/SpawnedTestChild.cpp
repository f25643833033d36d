/*
 * Starts a child and gathers its output through two callbacks, which append chunks or mark the end
 * under a lock and then wake the waiting test. Both waits sleep on that one condition and check
 * the shared state again at each wake-up. A failed start is kept as text instead of being thrown
 * at the test.
 */
#include "tests/support/SpawnedTestChild.h"

#include "common/LaunchError.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>

namespace tavrin::test {

SpawnedTestChild::SpawnedTestChild(const QString& program, const QStringList& arguments, const QString& folder)
{
    ProcessRequest request;
    request.program = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    request.arguments = arguments;
    request.folder = folder;
    try {
        m_child.start(
            request,
            [this](const QByteArray& chunk) {
                const std::lock_guard guard(m_lock);
                m_output += chunk;
                m_changed.notify_all();
            },
            [this] {
                const std::lock_guard guard(m_lock);
                m_outputEnded = true;
                m_changed.notify_all();
            });
    } catch (const LaunchError& error) {
        m_failure = program + QStringLiteral(" did not start: ") + QString::fromUtf8(error.what());
    }
}

SpawnedTestChild::~SpawnedTestChild()
{
    m_child.stop();
}

bool SpawnedTestChild::waitForOutput(const QByteArray& text, int timeoutMs)
{
    std::unique_lock guard(m_lock);
    m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                       [&] { return m_output.contains(text) || m_outputEnded; });
    // Looked up again because the wait also ends when the output does, or when time runs out.
    return m_output.contains(text);
}

int SpawnedTestChild::waitForEnd(int timeoutMs)
{
    // A child that did not start may never report an end of output, so this answers without
    // waiting.
    if (!m_failure.isEmpty())
        return -1;
    {
        // The block gives the lock back before wait(), so that the callbacks are not held up while
        // the child ends.
        std::unique_lock guard(m_lock);
        if (!m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_outputEnded; }))
            return -1;
    }
    return m_child.wait();
}

QByteArray SpawnedTestChild::output() const
{
    const std::lock_guard guard(m_lock);
    return m_output;
}

} // namespace tavrin::test
