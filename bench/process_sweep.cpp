// The process sweep on a machine with about 1,000 processes, 50 listening sockets among them in
// a project folder: the sweep (ss, ps, /proc and the command-line listing) against ps and ss
// alone, the listings it cannot do without. Aim: the sweep under 100 ms.

#include "Tavrin/Hygiene/ProcessSweep.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OwnedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cstdio>

using namespace tavrin;

namespace {

const int sockets = tavrin::bench::sized(50, 5);
const int sleepers = tavrin::bench::sized(950, 20);
const int repeats = tavrin::bench::sized(5, 1);

// Port 0 lets the kernel choose a free port for each socket. The list keeps the sockets
// referenced, as Python would close each one once its name is reused. "ready" comes after the last
// listen and is flushed because output to a pipe is buffered.
const char* listenerScript = "import socket, sys, time\n"
                             "held = []\n"
                             "for _ in range(%1):\n"
                             "    s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(); held.append(s)\n"
                             "print('ready', flush=True)\n"
                             "time.sleep(600)\n";

// Takes the first entry with this pid, so it counts on the sweep gathering a process's ports in
// one entry; 0 if the pid isn't there.
int listenedPorts(const std::vector<Abraeumer::Server>& servers, qint64 pid)
{
    for (const Abraeumer::Server& server : servers) {
        if (server.pid == pid)
            return int(server.ports.size());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("Process sweep: %1 extra processes, %2 listening sockets in a project; "
                                 "the peer lists the same processes and sockets with ps and ss")
                      .arg(sleepers + 1)
                      .arg(sockets));
    const QString project = bench::scratchDir() + QStringLiteral("/shop");
    QDir().mkpath(project);

    bench::OwnedProcess crowd;
    // The shell stays in wait beside its sleepers, which is the one extra process in the header's
    // count.
    crowd.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("for i in $(seq %1); do sleep 600 & done; wait").arg(sleepers)});
    bench::OwnedProcess listener;
    // Has to be set before start, as the child takes its folder then; this puts it inside the
    // project handed to the sweep.
    listener.process().setWorkingDirectory(project);
    listener.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), QString::fromUtf8(listenerScript).arg(sockets)});
    // The script's first output follows its last listen, so once something can be read all sockets
    // are open.
    if (!listener.process().waitForReadyRead(10'000))
        bench::fail(QStringLiteral("the listening child did not start"));
    // The shell gives no sign when its loop is done, hence a fixed pause.
    QThread::msleep(500); // the crowd's children

    const std::vector<Abraeumer::Project> projects{{project, QStringLiteral("Shop")}};
    std::vector<Abraeumer::Server> found;
    const double system = bench::timeBest(repeats, [&] { found = Abraeumer::listeningServers(projects); });
    if (listenedPorts(found, listener.process().processId()) != sockets)
        bench::fail(QStringLiteral("the sweep did not find the %1 sockets").arg(sockets));

    QByteArray listed;
    // Only the output of ss reaches the result, as that of ps is discarded; both are timed.
    const double peer = bench::timeShell(repeats, QStringLiteral("ps -A -o pid=,ppid=,comm= >/dev/null && ss -ltnpH"),
                                         &listed);
    // The comma closes the number, so pid=123, doesn't also match pid=1234.
    const QByteArray owner = QByteArray("pid=") + QByteArray::number(listener.process().processId()) + ',';
    if (listed.count(owner) != sockets)
        bench::fail(QStringLiteral("the peer did not list the %1 sockets").arg(sockets));

    bench::report(QStringLiteral("process sweep"), system, peer, QStringLiteral("ps and ss alone"),
                  bench::Aim::reference(QStringLiteral("sweep under 0.100 s")));
    return 0;
}
