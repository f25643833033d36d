#pragma once

// A child program the benchmark starts and talks to (a server, the application, a display):
// started as earlyEnd lists its children, and ended with its whole group when it goes.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <sys/types.h>

namespace tavrin::bench {

class OwnedProcess final {
public:
    OwnedProcess() = default;
    // Ends the group if it still runs.
    ~OwnedProcess();
    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;

    // Set channels and environment here before start().
    QProcess& process() { return m_process; }

    // Starts `program`; ends the benchmark when it cannot start.
    void start(const QString& program, const QStringList& arguments);
    // SIGTERM to the group, SIGKILL after `grace`; waits for the program's end.
    void end(std::chrono::milliseconds grace = std::chrono::seconds(5));
    // Waits up to `wait` for the program to end by itself, then ends the group.
    void endAfter(std::chrono::milliseconds wait);

private:
    QProcess m_process;
    pid_t m_group = -1;
};

} // namespace tavrin::bench
