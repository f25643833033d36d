/*
 * Checks the sweep for what development work leaves running: servers listening on a port, booted
 * simulators and Docker containers, each tied to a project by its folder. The parsers and the
 * owner check run on fixed text and a made-up proc folder, so odd process names and unreadable
 * processes can be tried without having them on the machine. The later tests start real Python
 * servers, sleep processes and a fake docker, then sweep the real system. Those children need time
 * before they listen, so a test first waits until the sweep or ss shows them and only then checks
 * that something else is absent. The fake docker is reached through environment variables of the
 * whole test process, so only one FakeDocker may live at a time.
 */
#include "Tavrin/Hygiene/ProcessSweep.h"

#include "common/Cancelled.h"
#include "tests/support/TestEnv.h"

#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <QtTest>

#include <signal.h>

using namespace tavrin;

// Test data columns keep their values through Qt's metatype system, and confirmedOwners_data has a
// column of this type.
Q_DECLARE_METATYPE(tavrin::Abraeumer::ListeningTable)

namespace {

using Projects = std::vector<Abraeumer::Project>;
using Containers = std::vector<Abraeumer::Container>;
using Ports = QHash<qint64, QList<int>>;
using Inodes = QHash<int, QSet<quint64>>;

Abraeumer::Project project(const char* path, const char* name)
{
    return {QString::fromUtf8(path), QString::fromUtf8(name)};
}

// A tool folder holding only the fake docker, with what it prints and its log of calls.
class FakeDocker final {
public:
    // The folder member exists before this body runs, so its path can go into the environment. The
    // listing and the exit status reach the script through variables.
    FakeDocker(const QByteArray& listing, int status)
    {
        // A link under the plain name "docker", so that a search of the tool folder finds the
        // script.
        QFile::link(test::fixturePath(QStringLiteral("bin/docker")), m_tools.filePath(QStringLiteral("docker")));
        qputenv("TAVRIN_TOOL_PATH", m_tools.path().toUtf8());
        // The log lies in this object's own folder, so the calls of one test never mix with those
        // of another.
        qputenv("FAKE_TOOL_LOG", m_tools.filePath(QStringLiteral("calls.log")).toUtf8());
        qputenv("FAKE_DOCKER_STDOUT", listing);
        qputenv("FAKE_DOCKER_STATUS", QByteArray::number(status));
    }
    // The variables go before the folder does, as members are destroyed after this body. Later
    // tests then no longer look for tools in a deleted folder.
    ~FakeDocker()
    {
        for (const char* name : {"TAVRIN_TOOL_PATH", "FAKE_TOOL_LOG", "FAKE_DOCKER_STDOUT", "FAKE_DOCKER_STATUS"})
            qunsetenv(name);
    }
    Q_DISABLE_COPY_MOVE(FakeDocker)
    QStringList calls() const
    {
        QFile log(m_tools.filePath(QStringLiteral("calls.log")));
        // No log file means that docker was never called. Skipping empty parts drops the piece
        // after the final line feed.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                             : QStringList{};
    }

private:
    QTemporaryDir m_tools;
};

// A real dev server on a free loopback port, started in `folder` and ended with the test.
class DevServer final {
public:
    // Returns without waiting for the server to listen; callers poll the sweep until it shows up.
    explicit DevServer(const QString& folder)
    {
        m_process.setWorkingDirectory(folder);
        // Port 0 lets the kernel pick a free one, so two servers can run side by side. "-m
        // http.server" is also where the expected server name comes from.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("0")});
    }
    ~DevServer()
    {
        m_process.kill();
        // Waiting after the kill collects the child, so the QProcess is not destroyed while it
        // still runs.
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(DevServer)
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// A child in `folder` that names itself `name` (the kernel's process name, as ss prints it),
// listens on a free loopback port and prints that port.
class NamedListener final {
public:
    // The name goes over as an argument and not into the script text, so quotes or line feeds in
    // it cannot break the Python code.
    NamedListener(const QString& folder, const QByteArray& name)
    {
        m_process.setWorkingDirectory(folder);
        // The kernel keeps at most 15 bytes of a process name; "pid=" with seven digits takes 11,
        // so the names used here are not cut. The port is printed after listen(), so whoever has
        // read it knows that the socket is open. The flush is needed because output to a pipe is
        // buffered and the child then sleeps.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import ctypes, socket, sys, time\n"
                                        "ctypes.CDLL(None).prctl(15, ctypes.c_char_p(sys.argv[1].encode()), 0, 0, 0)\n"
                                        "s = socket.socket()\n"
                                        "s.bind(('127.0.0.1', 0))\n"
                                        "s.listen()\n"
                                        "print(s.getsockname()[1], flush=True)\n"
                                        "time.sleep(120)\n"),
                         QString::fromUtf8(name)});
    }
    ~NamedListener()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(NamedListener)
    // The port, once the child listens; 0 when it never says.
    int port() { return m_process.waitForStarted() ? test::readWholeLine(m_process).toInt() : 0; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// The pid written in a file; 0 while there is none.
qint64 pidIn(const QString& path)
{
    QFile file(path);
    // The shell creates the file before it writes the pid. An empty file converts to 0 as well, so
    // a caller that polls simply tries again.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// The pids that listen on a TCP port right now, as ss tells them.
QList<qint64> listeningPids()
{
    QProcess ss;
    // Listening TCP sockets with numeric ports and their processes, without the header line: the
    // form ListeningTable::parse reads.
    ss.start(QStringLiteral("/usr/bin/ss"), {QStringLiteral("-ltnpH")});
    ss.waitForFinished();
    return Abraeumer::ListeningTable::parse(QString::fromUtf8(ss.readAllStandardOutput())).ports.keys();
}

std::optional<Abraeumer::Server> serverWithPid(const std::vector<Abraeumer::Server>& servers, qint64 pid)
{
    // Returns a copy, because callers pass the list straight from listeningServers and it is gone
    // when the statement ends.
    const auto found = std::find_if(servers.begin(), servers.end(), [&](const auto& s) { return s.pid == pid; });
    return found == servers.end() ? std::nullopt : std::optional(*found);
}

// The listener as a sweep of `projects` finds it, once it lists the listener's port alone.
std::optional<Abraeumer::Server> sweptWithItsPort(NamedListener& listener, const Projects& projects)
{
    // Asked once and kept, since reading the line takes it out of the child's output.
    const int port = listener.port();
    if (port <= 0)
        return std::nullopt;
    std::optional<Abraeumer::Server> found;
    QElapsedTimer waited;
    waited.start();
    // The sweep comes before the time check, so it runs at least once. The loop ends with a server
    // found or after 10 seconds without one.
    while (!(found = serverWithPid(Abraeumer::listeningServers(projects), listener.pid())) && waited.elapsed() < 10000)
        QTest::qWait(50);
    // The list must be exactly this port. A server found with further ports, or with another one,
    // counts as not found.
    return found && found->ports == QList<int>{port} ? found : std::nullopt;
}

} // namespace

class ProcessSweepTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one ss listing and the three parts read from it: ports by pid, ports whose
    // owners could not be read for certain, and socket inodes by port.
    void parseListening_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<Ports>("ports");
        QTest::addColumn<QList<int>>("unsure");
        QTest::addColumn<Inodes>("inodes");
        // The IPv4 and the IPv6 line name the same pid and port, which must not list 8080 twice.
        QTest::newRow("one process on two families, one port")
            << QStringLiteral("LISTEN 0 5 0.0.0.0:8080 0.0.0.0:* users:((\"python3\",pid=812,fd=3))\n"
                              "LISTEN 0 5    [::1]:8080    [::]:* users:((\"python3\",pid=812,fd=4))\n")
            << Ports{{812, {8080}}} << QList<int>{} << Inodes{};
        // 5173 is read first, yet pid 901 ends with 3000 before 5173. Both owners on the first
        // line get the port.
        QTest::newRow("ports ascending, several owners")
            << QStringLiteral("LISTEN 0 511 *:5173 *:* users:((\"node\",pid=901,fd=20),(\"node\",pid=902,fd=20))\n"
                              "LISTEN 0 511 127.0.0.1:3000 0.0.0.0:* users:((\"node\",pid=901,fd=21))\n")
            << Ports{{901, {3000, 5173}}, {902, {5173}}} << QList<int>{} << Inodes{};
        // The interface name stands between address and port and must not get into either.
        QTest::newRow("interface suffix")
            << QStringLiteral("LISTEN 0 4096 127.0.0.53%lo:53 0.0.0.0:* users:((\"resolved\",pid=77,fd=14))\n")
            << Ports{{77, {53}}} << QList<int>{} << Inodes{};
        // None of these lines is unsure: the first two show no owners at all, "nowhere" has no
        // port, port 0 is not a real one, and the rest is no socket line. The inode 4262 is not
        // kept either, as its line has no owners.
        QTest::newRow("no owner shown, or no port")
            << QStringLiteral("LISTEN 0 4096 [::1]:631 [::]:*\n"
                              "LISTEN 0 128 0.0.0.0:2024 0.0.0.0:* ino:4262 sk:3 cgroup:/ <->\n"
                              "LISTEN 0 4096 nowhere *:* users:((\"x\",pid=5,fd=1))\n"
                              "LISTEN 0 4096 127.0.0.1:0 *:* users:((\"x\",pid=5,fd=1))\n"
                              "garbage\n\n")
            << Ports{} << QList<int>{} << Inodes{};
        QTest::newRow("a name that reads pid=N is a name")
            << QStringLiteral("LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"pid=4242\",pid=812,fd=3))\n")
            << Ports{{812, {8000}}} << QList<int>{} << Inodes{};
        QTest::newRow("blanks, parentheses and escapes inside a name")
            << QStringLiteral(
                   "LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"my (dev) \\\"srv\\\\\",pid=812,fd=3))   \n")
            << Ports{{812, {8000}}} << QList<int>{} << Inodes{};
        // The name is a",pid=1,fd=3 with a bare quote in it. Read naively, process 1 would own the
        // port. Since the line allows more than one reading, no owner is taken and port 8000 goes
        // to the unsure list.
        QTest::newRow("a quote inside a name leaves the owners unsure")
            << QStringLiteral("LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"a\",pid=1,fd=3\",pid=812,fd=3))\n")
            << Ports{} << QList<int>{8000} << Inodes{};
        // The first half still tells the port, so 8000 becomes unsure. The second half is no
        // socket line and gives nothing, and the whole line after it is read as usual.
        QTest::newRow("a line feed inside a name cuts the line")
            << QStringLiteral("LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"dev\n"
                              "server\",pid=812,fd=3))\n"
                              "LISTEN 0 5 127.0.0.1:9000 0.0.0.0:* users:((\"node\",pid=77,fd=3))\n")
            << Ports{{77, {9000}}} << QList<int>{8000} << Inodes{};
        // Port 8000 gathers the inodes of both its lines. Port 9000 gets none from "ino:077
        // ino:5", and port 9100 none from an "ino:6" that stands inside the quoted name. Their
        // owners are read all the same.
        QTest::newRow("the socket's inode after the owners")
            << QStringLiteral("LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"node\",pid=812,fd=3)) uid:1000 ino:4411 "
                              "sk:8061 cgroup:/ <->\n"
                              "LISTEN 0 5 [::1]:8000 [::]:* users:((\"node\",pid=812,fd=4)) ino:4412 sk:8062\n"
                              "LISTEN 0 5 127.0.0.1:9000 0.0.0.0:* users:((\"x\",pid=77,fd=3)) ino:077 ino:5\n"
                              "LISTEN 0 5 127.0.0.1:9100 0.0.0.0:* users:((\" ino:6 \",pid=78,fd=3))\n")
            << Ports{{812, {8000}}, {77, {9000}}, {78, {9100}}} << QList<int>{} << Inodes{{8000, {4411, 4412}}};
        // A pid after the fd, or an empty one, makes the port unsure (8000 and 8001). On 8002 the
        // owner counts and the stray pid=9 behind the list does not. Port 8003 has no owner list,
        // so it appears nowhere.
        QTest::newRow("pid= only as a field")
            << QStringLiteral("LISTEN 0 5 127.0.0.1:8000 0.0.0.0:* users:((\"x\",fd=3,pid=812))\n"
                              "LISTEN 0 5 127.0.0.1:8001 0.0.0.0:* users:((\"x\",pid=,fd=3))\n"
                              "LISTEN 0 5 127.0.0.1:8002 0.0.0.0:* users:((\"x\",pid=812,fd=3)) pid=9\n"
                              "LISTEN 0 5 127.0.0.1:8003 0.0.0.0:* pid=812\n")
            << Ports{{812, {8002}}} << QList<int>{8000, 8001} << Inodes{};
    }
    void parseListening()
    {
        QFETCH(QString, listing);
        QFETCH(Ports, ports);
        QFETCH(QList<int>, unsure);
        QFETCH(Inodes, inodes);
        QCOMPARE(Abraeumer::ListeningTable::parse(listing), (Abraeumer::ListeningTable{ports, unsure, inodes}));
    }

    // ss's owners count only where the process holds a socket of the port; where they do not, or
    // the line did not read, the sockets' holders are the owners.
    void confirmedOwners_data()
    {
        QTest::addColumn<Abraeumer::ListeningTable>("said");
        QTest::addColumn<Ports>("owners");
        QTest::newRow("as said") << Abraeumer::ListeningTable{{{812, {8000}}, {900, {9000}}}, {}}
                                 << Ports{{812, {8000}}, {900, {9000}}};
        // ss has the owners wrong here. 77 holds only socket 999, so 8000 goes to 812, which holds
        // 111. 812 does not hold 222, so 9000 goes to 900.
        QTest::newRow("a process without the socket")
            << Abraeumer::ListeningTable{{{77, {8000}}, {812, {9000}}}, {}} << Ports{{812, {8000}}, {900, {9000}}};
        // Without any owner from ss, both ports are settled by the sockets alone.
        QTest::newRow("unsure ports") << Abraeumer::ListeningTable{{}, {8000, 9000}}
                                      << Ports{{812, {8000}}, {900, {9000}}};
        // Port 7000 is in neither socket table and comes without an inode, so there is nothing to
        // look for and it is dropped.
        QTest::newRow("a port nobody here holds") << Abraeumer::ListeningTable{{{77, {7000}}}, {7000}} << Ports{};
        // The socket ss names counts, not another one the process holds.
        QTest::newRow("the socket ss names")
            << Abraeumer::ListeningTable{{{812, {7000}}, {900, {7000}}}, {}, {{7000, {222}}}} << Ports{{900, {7000}}};
        // A process whose descriptors cannot be read is no owner on ss's word: one that ended
        // (no folder), another user's (a folder that cannot be listed); the holders are.
        QTest::newRow("a process that ended")
            << Abraeumer::ListeningTable{{{4242, {8000}}}, {}, {{8000, {111}}}} << Ports{{812, {8000}}};
        QTest::newRow("another user's process")
            << Abraeumer::ListeningTable{{{4343, {8000}}, {900, {9000}}}, {}} << Ports{{812, {8000}}, {900, {9000}}};
    }
    void confirmedOwners()
    {
        QFETCH(Abraeumer::ListeningTable, said);
        QFETCH(Ports, owners);
        // A folder laid out like /proc, so the test decides which process holds which socket.
        QTemporaryDir proc;
        // Port 8000 (1F40) on inode 111 and port 9000 (2328) on 222 listen; 333 is connected.
        const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                                  "timeout inode\n";
        // Ports are hexadecimal and state 0A means listening. The second row is a connection on
        // local port 9000 in state 01. Its inode 333 must not count as a listening socket,
        // although the port is the same.
        test::writeFile(proc.filePath(QStringLiteral("net/tcp")),
                        header
                            + "   0: 0100007F:1F40 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000 "
                              "       0 111 1 0000000000000000 100 0 0 10 0\n"
                              "   1: 0100007F:2328 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000 "
                              "       0 333 1 0000000000000000 100 0 0 10 0\n");
        // Port 9000 listens in the IPv6 table only, so both tables have to be read to find its
        // owner.
        test::writeFile(proc.filePath(QStringLiteral("net/tcp6")),
                        header
                            + "   0: 00000000000000000000000000000000:2328 00000000000000000000000000000000:0000 0A "
                              "00000000:00000000 00:00000000 00000000  1000        0 222 1 0000000000000000 100 0 0 "
                              "10 0\n");
        // As in /proc, a descriptor is a link whose text names the socket. The links lead nowhere,
        // and only their text matters.
        const auto holds = [&](const char* pid, const char* fd, const char* target) {
            QVERIFY(QDir(proc.path()).mkpath(QString::fromUtf8(pid) + QStringLiteral("/fd")));
            QVERIFY(
                QFile::link(QString::fromUtf8(target),
                            proc.filePath(QString::fromUtf8(pid) + QStringLiteral("/fd/") + QString::fromUtf8(fd))));
        };
        holds("812", "3", "socket:[111]");
        holds("900", "4", "socket:[222]");
        // 900 also holds the connected socket, so the test shows that a further descriptor does
        // not disturb the match on 222.
        holds("900", "5", "socket:[333]");
        holds("77", "0", "/dev/null");
        // A socket of no listening port: holding some socket does not make 77 an owner.
        holds("77", "1", "socket:[999]");
        // Its descriptors cannot be listed, whoever reads them (root lists a folder of mode 0).
        test::writeFile(proc.filePath(QStringLiteral("4343/fd")), "");
        // The second argument replaces the real /proc.
        QCOMPARE(Abraeumer::confirmedOwners(said, proc.path()), owners);
    }

    void label_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("label");
        QTest::newRow("module of an interpreter")
            << QStringLiteral("python3 -m uvicorn main:app --reload") << QStringLiteral("uvicorn");
        // The interpreter is recognised whatever its case, unlike in LoadWatch::parentLabel, and
        // the port after the module is ignored.
        QTest::newRow("interpreter by path, lower-cased")
            << QStringLiteral("/usr/bin/Python3 -m http.server 8000") << QStringLiteral("http.server");
        // With no module behind -m the program's own name is used instead.
        QTest::newRow("-m last falls through") << QStringLiteral("python3 -m") << QStringLiteral("python3");
        QTest::newRow("script") << QStringLiteral("node ./node_modules/.bin/vite") << QStringLiteral("vite");
        // A shell's name would tell nothing about the server, so the caller's fallback is
        // returned.
        QTest::newRow("shell gives the fallback") << QStringLiteral("/bin/sh -c run") << QStringLiteral("fallback");
        QTest::newRow("empty gives the fallback") << QString() << QStringLiteral("fallback");
    }
    void label()
    {
        QFETCH(QString, args);
        QFETCH(QString, label);
        QCOMPARE(Abraeumer::label(args, QStringLiteral("fallback")), label);
    }

    void parseSimctl_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("names");
        // Two groups of devices, the later one holding the name that sorts first: the result is
        // ordered by name across groups. The iPad is shut down and drops out. The watch's "soon"
        // is no date, which costs it the date but not its place.
        const QString booted = QStringLiteral(
            R"({"devices":{"ios-17":[{"udid":"B","name":"iPhone 15","state":"Booted","lastUsedAt":"2025-03-01T09:12:44Z"},)"
            R"({"udid":"C","name":"iPad","state":"Shutdown"}],)"
            R"("watch":[{"udid":"A","name":"Apple Watch","state":"Booted","lastUsedAt":"soon"}]}})");
        QTest::newRow("booted ones by name")
            << booted
            << QStringList{QStringLiteral("Apple Watch:A:none"), QStringLiteral("iPhone 15:B:2025-03-01T09:12:44Z")};
        // The first device is complete, but the answer is all or nothing: one entry without a
        // needed field empties the list.
        QTest::newRow("one device without state spoils all")
            << QStringLiteral(R"({"devices":{"r":[{"udid":"A","name":"x","state":"Booted"},{"udid":"B","name":"y"}]}})")
            << QStringList{};
        // A number as udid fails like a missing field and is not turned into text.
        QTest::newRow("wrong type") << QStringLiteral(R"({"devices":{"r":[{"udid":1,"name":"x","state":"Booted"}]}})")
                                    << QStringList{};
        QTest::newRow("not JSON") << QStringLiteral("xcrun: error") << QStringList{};
    }
    void parseSimctl()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, names);
        QStringList found;
        for (const Abraeumer::Simulator& simulator : Abraeumer::parseSimctl(json)) {
            // Each simulator becomes one "name:udid:date" string, so a single comparison covers
            // order and fields.
            found.append(simulator.name + u':' + simulator.udid + u':'
                         + (simulator.lastUsed ? simulator.lastUsed->toString(Qt::ISODate) : QStringLiteral("none")));
        }
        QCOMPARE(found, names);
    }

    void parseDocker()
    {
        const Projects projects{project("/dev/app", "app"), project("/dev/app/web", "web"),
                                project("/dev/app/web", "second")};
        // c2 lies below both /dev/app and /dev/app/web and goes to the longer one; its fourth
        // field is ignored. c3 has an empty folder and c5 none. c4 begins with the letters of
        // /dev/app but is another folder, so the match has to end at a slash.
        const Containers found = Abraeumer::parseDocker(QStringLiteral("c1\tapp-db-1\t/dev/app\n"
                                                                       "c2\tweb-1\t/dev/app/web/docker\textra\n"
                                                                       "c3\tplain\t\n"
                                                                       "c4\tother\t/dev/application\n"
                                                                       "c5\tshort\n"
                                                                       "\n"),
                                                        projects);
        // The longest project wins, the first of equally long ones; a container outside every
        // project or without Compose is left out.
        const Containers expected{
            {QStringLiteral("c1"), QStringLiteral("app-db-1"), QStringLiteral("/dev/app"), QStringLiteral("app")},
            {QStringLiteral("c2"), QStringLiteral("web-1"), QStringLiteral("/dev/app/web"), QStringLiteral("web")}};
        QVERIFY(found == expected);
    }

    void portsLabel()
    {
        // The ports are written in the order given, each with a colon and a blank between them. A
        // server without ports gives an empty text.
        QCOMPARE(Abraeumer::portsLabel({1, QStringLiteral("vite"), {3000, 5173}, {}, {}}),
                 QStringLiteral(":3000 :5173"));
        QCOMPARE(Abraeumer::portsLabel({}), QString());
    }

    void containersThroughDocker_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("found");
        QTest::newRow("listed") << 0 << 1;
        QTest::newRow("daemon does not answer") << 1 << 0;
    }
    void containersThroughDocker()
    {
        QFETCH(int, status);
        QFETCH(int, found);
        // The text holds backslash escapes rather than real tabs, because it travels through the
        // environment to the fake docker.
        const FakeDocker docker("c1\\tweb-1\\t/dev/app\\n", status);
        QCOMPARE(int(Abraeumer::runningContainers({project("/dev/app", "app")}).size()), found);
        QVERIFY(!docker.calls().isEmpty());
        // The server version is asked for first, which tells whether the daemon answers before any
        // listing is used.
        QCOMPARE(docker.calls().first(), QStringLiteral("version --format {{.Server.Version}}"));
        // The listing command is compared only where the daemon answered. Its format has real tabs
        // between the fields, which parseDocker splits at.
        if (status == 0) {
            QCOMPARE(docker.calls().last(),
                     QStringLiteral(
                         "ps --format {{.ID}}\t{{.Names}}\t{{.Label \"com.docker.compose.project.working_dir\"}}"));
        }
    }

    void devServerOfAProjectIsFound()
    {
        QTemporaryDir root;
        // Both folders must exist before the servers start, as a process cannot be started in a
        // missing one.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("shop/web"))
                && QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
        const QString shop = root.filePath(QStringLiteral("shop"));
        // The server runs one level below the project folder and must still be reported with the
        // project's own path, shop.
        const DevServer inProject(shop + QStringLiteral("/web"));
        const DevServer outside(root.filePath(QStringLiteral("elsewhere")));
        const Projects projects{{shop, QStringLiteral("Shop")}};
        std::optional<Abraeumer::Server> found;
        // The assignment inside the condition keeps the result of the sweep that succeeded, so the
        // checks below look at that one.
        QTRY_VERIFY_WITH_TIMEOUT((found = serverWithPid(Abraeumer::listeningServers(projects), inProject.pid())),
                                 10000);
        QCOMPARE(found->name, QStringLiteral("http.server"));
        QCOMPARE(found->projectPath, shop);
        QCOMPARE(found->projectName, QStringLiteral("Shop"));
        QCOMPARE(found->ports.size(), 1);
        // The kernel chose the port, so all that can be checked is that there is one and that it
        // is real.
        QVERIFY(found->ports.first() > 0);
        // The one outside every project never shows, and no project means no servers at all.
        QVERIFY(!serverWithPid(Abraeumer::listeningServers(projects), outside.pid()));
        QVERIFY(Abraeumer::listeningServers({}).empty());
    }

    // A process named "pid=N" that listens makes only itself a server, never process N.
    void aProcessNameNamesNoOwner()
    {
        QTemporaryDir root;
        QProcess bystander;
        // The bystander sits in the project folder like the listener. Were its pid taken from the
        // listener's name, its folder would not keep it out of the result.
        bystander.setWorkingDirectory(root.path());
        bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("120")});
        QVERIFY(bystander.waitForStarted());
        NamedListener listener(root.path(), "pid=" + QByteArray::number(bystander.processId()));
        const Projects projects{{root.path(), QStringLiteral("Root")}};
        // The listener must be found first; otherwise the next check would pass just because
        // nothing was listening yet.
        QVERIFY(sweptWithItsPort(listener, projects));
        QVERIFY(!serverWithPid(Abraeumer::listeningServers(projects), bystander.processId()));
        bystander.kill();
        bystander.waitForFinished();
    }

    // A line feed in the name breaks ss's line; the socket's holder is the server all the same.
    void aProcessNameWithALineFeedIsListed()
    {
        QTemporaryDir root;
        // ss prints the line feed as it is, so the port ends up unsure and its owner has to come
        // from the socket's holder.
        NamedListener listener(root.path(), "dev\nserver");
        const std::optional<Abraeumer::Server> found = sweptWithItsPort(listener,
                                                                        {{root.path(), QStringLiteral("Root")}});
        QVERIFY(found);
        // What a stop checks it against: the process as it was found.
        QVERIFY(found->started > 0);
        QVERIFY(found->command.startsWith(QStringLiteral("/usr/bin/python3 -c")));
    }

    void serverStartedByAnAgentIsLeftOut()
    {
        // An agent's shell (its program named claude) starts the server and tells its pid.
        QTemporaryDir root;
        const QString agent = root.filePath(QStringLiteral("claude"));
        const QString pidFile = root.filePath(QStringLiteral("server.pid"));
        QFile script(agent);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // "$!" is the pid of the server just put in the background. The "wait" keeps the script
        // alive as the server's parent; if it ended, the server would get another parent and its
        // tie to the agent would be lost.
        script.write("#!/bin/sh\n/usr/bin/python3 -m http.server --bind 127.0.0.1 0 &\necho $! > \"$1\"\nwait\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess session;
        session.setWorkingDirectory(root.path());
        session.start(agent, {pidFile});
        // A second server in the same folder without an agent above it. It shows that the sweep
        // does find servers there.
        const DevServer plain(root.path());
        const Projects projects{{root.path(), QStringLiteral("Root")}};
        qint64 started = 0;
        QTRY_VERIFY_WITH_TIMEOUT((started = pidIn(pidFile)) > 0, 10000);
        // ss has to list the agent's server before its absence from the sweep means anything.
        // Otherwise it might merely not be listening yet.
        QTRY_VERIFY_WITH_TIMEOUT(listeningPids().contains(started), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(serverWithPid(Abraeumer::listeningServers(projects), plain.pid()), 10000);
        QVERIFY(!serverWithPid(Abraeumer::listeningServers(projects), started));
        ::kill(pid_t(started), SIGKILL);
        // With its server dead the script's "wait" returns, so the session ends by itself.
        session.waitForFinished();
    }

    void snapshotsAtDifferentMomentsDiffer()
    {
        const FakeDocker docker("c1\\tweb-1\\t/dev/app\\n", 0);
        // The moment is passed in rather than taken from the clock, so the two snapshots differ by
        // exactly one second.
        const QDateTime at(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc());
        const Abraeumer::Snapshot first = Abraeumer::snapshot({project("/dev/app", "app")}, at);
        const Abraeumer::Snapshot second = Abraeumer::snapshot({project("/dev/app", "app")}, at.addSecs(1));
        QCOMPARE(first.at, at);
        QCOMPARE(first.containers.size(), std::size_t(1));
        QVERIFY(first.simulators.empty()); // no simulator tool on this platform
        // The contents are equal, so the difference checked next can only come from the moment: it
        // is part of the comparison.
        QVERIFY(first.containers == second.containers);
        QVERIFY(first != second);
    }

    void cancelledSweepThrows()
    {
        std::stop_source stop;
        // The stop is requested before the sweep begins, so the outcome does not hang on timing. A
        // cancelled sweep throws instead of returning a partial snapshot.
        stop.request_stop();
        QVERIFY_THROWS_EXCEPTION(Cancelled, Abraeumer::snapshot({project("/dev/app", "app")}, {}, stop.get_token()));
    }
};

TAVRIN_TEST(ProcessSweepTest)
#include "ProcessSweepTest.moc"
