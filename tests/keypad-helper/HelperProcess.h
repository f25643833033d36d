#pragma once

// The helper's test build (the program's sources with the fake keypad) as a child process: its
// script written to a file, its standard input and output on pipes, the fake's trace read back.

#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace tavrin::test {

class HelperProcess {
public:
    // `standardOutputFile`: where the helper's standard output goes instead of the pipe.
    explicit HelperProcess(const FakeKeypadScript& script, const QString& standardOutputFile = {});
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Each chunk is handed to the pipe on its own.
    void write(const QList<QByteArray>& chunks);
    void closeInput();
    // Waits until standard output holds `count` lines (or the helper ended); false on time-out.
    bool waitForLines(int count);
    // Closes standard input if still open and waits for the end; false on time-out.
    bool finish();

    QList<QByteArray> lines() const;
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() != QProcess::NormalExit; }
    QList<QByteArray> trace() const;
    // The output reports of the trace, whole.
    QList<QByteArray> writes() const;

private:
    void collect();

    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_output;
};

// Feeds `input` in one piece, closes standard input and waits for the end.
std::unique_ptr<HelperProcess> helperRun(const FakeKeypadScript& script, const QByteArray& input);

} // namespace tavrin::test
