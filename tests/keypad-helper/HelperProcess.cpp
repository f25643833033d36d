/*
 * Runs the helper's test build as a child process and lets a test talk to it over its standard
 * streams. The constructor writes the script into a temporary folder, hands that path and the
 * trace path over through the environment and starts the program. Output from the pipe gathers in
 * one buffer that waitForLines() and finish() fill and lines() only splits, so one of those two
 * has to run before the lines are read.
 */
#include "tests/keypad-helper/HelperProcess.h"

#include "tests/keypad-helper/RecordedKeypad.h"

#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>

namespace tavrin::test {

namespace {

constexpr int waitMs = 30000;

} // namespace

HelperProcess::HelperProcess(const FakeKeypadScript& script, const QString& standardOutputFile)
{
    writeFile(m_folder.filePath(QStringLiteral("script")), script.text());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVRIN_FAKE_KEYPAD"), m_folder.filePath(QStringLiteral("script")));
    environment.insert(QStringLiteral("TAVRIN_FAKE_KEYPAD_TRACE"), m_folder.filePath(QStringLiteral("trace")));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    if (!standardOutputFile.isEmpty())
        m_process.setStandardOutputFile(standardOutputFile);
    m_process.start(buildDir() + QStringLiteral("/tests/keypad-helper/brummholt-n3-test"), {});
    m_process.waitForStarted(waitMs);
}

HelperProcess::~HelperProcess()
{
    // Ends a helper that a failed test left running; the wait makes sure it is gone before the
    // members, and with them the temporary folder, are destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(waitMs);
    }
}

void HelperProcess::write(const QList<QByteArray>& chunks)
{
    for (const QByteArray& chunk : chunks) {
        m_process.write(chunk);
        m_process.waitForBytesWritten(waitMs);
    }
}

void HelperProcess::closeInput()
{
    m_process.closeWriteChannel();
}

void HelperProcess::collect()
{
    m_output += m_process.readAllStandardOutput();
}

bool HelperProcess::waitForLines(int count)
{
    const QDeadlineTimer deadline(waitMs);
    // Collects once before the first check, since the output may already hold enough lines.
    // Counting line feeds leaves a half-written last line out.
    for (collect(); m_output.count('\n') < count; collect()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return m_output.count('\n') >= count;
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
    return true;
}

bool HelperProcess::finish()
{
    if (m_process.state() == QProcess::Running)
        m_process.closeWriteChannel();
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first.
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(waitMs);
    collect();
    return ended;
}

QList<QByteArray> HelperProcess::lines() const
{
    QList<QByteArray> lines = m_output.split('\n');
    // "a\nb\n" splits into "a", "b" and an empty entry, which is dropped; a last line without its
    // line feed is kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<QByteArray> HelperProcess::trace() const
{
    QFile file(m_folder.filePath(QStringLiteral("trace")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> entries = file.readAll().split('\n');
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    return entries;
}

QList<QByteArray> HelperProcess::writes() const
{
    return writtenReports(trace());
}

std::unique_ptr<HelperProcess> helperRun(const FakeKeypadScript& script, const QByteArray& input)
{
    auto helper = std::make_unique<HelperProcess>(script);
    helper->write({input});
    helper->finish();
    return helper;
}

} // namespace tavrin::test
