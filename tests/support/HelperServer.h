#pragma once

// A server the test runs beside it (the virtual display, the session bus) that announces itself
// with one line on its standard output. It dies with the test process, whatever happens to the
// test, and is ended (SIGTERM, then SIGKILL) when the object goes.
//
// Started by the application's spawn code, not QProcess: QProcess starts its child with
// clone(CLONE_VM), so the child runs ThreadSanitizer's fork bookkeeping on the starting
// thread's own state, and from then on the sanitizer no longer sees that thread's locks: every
// later hand-over between it and a pool thread is reported as a race.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavrin {
class SpawnedChild;
}

namespace tavrin::test {

class HelperServer final {
public:
    // Starts `program` and waits up to `timeoutMs` for its first line.
    HelperServer(const QString& program, const QStringList& arguments, int timeoutMs);
    ~HelperServer();
    HelperServer(const HelperServer&) = delete;
    HelperServer& operator=(const HelperServer&) = delete;

    // The first line, trimmed; empty when none came (error() says why).
    const QByteArray& firstLine() const { return m_firstLine; }
    const QString& error() const { return m_error; }
    bool running() const;

private:
    std::unique_ptr<SpawnedChild> m_child;
    QByteArray m_firstLine;
    QString m_error;
};

// Runs a short tool to its end (within 10 s) by the same spawn code; its standard output when
// it succeeded, nothing otherwise.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments);

} // namespace tavrin::test
