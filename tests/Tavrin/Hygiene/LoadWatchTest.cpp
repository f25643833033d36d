#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/LoadBaseline.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace tavrin;
using LoadWatch::Group;
using LoadWatch::Proc;

Q_DECLARE_METATYPE(std::optional<LoadWatch::Reading>)

namespace {

const QDateTime sampledAt(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc());

Group group(const char* name, std::optional<QString> project, std::optional<QString> parent, int count, double cpu,
            qint64 rss)
{
    return {QString::fromUtf8(name), project, parent, count, cpu, rss, {}, std::nullopt, std::nullopt, false};
}

// A child busy on one core until the test ends.
class BusyChild final {
public:
    explicit BusyChild(const QString& folder)
    {
        m_process.setWorkingDirectory(folder);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("/usr/bin/yes"), {});
    }
    ~BusyChild()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(BusyChild)
    qint64 pid() const { return m_process.processId(); }
    bool started() { return m_process.waitForStarted(); }

private:
    QProcess m_process;
};

// Many processes at once, in a process group of their own, until the test ends: a shell with
// `count` sleeping children, which says "ready" once all of them run.
class ManyChildren final {
public:
    explicit ManyChildren(int count)
    {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("i=0; while [ $i -lt %1 ]; do sleep 600 & i=$((i+1)); "
                                        "done; echo ready; wait")
                             .arg(count)});
    }
    ~ManyChildren()
    {
        if (m_process.processId() > 0)
            ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(ManyChildren)
    bool ready()
    {
        while (!m_process.readAllStandardOutput().contains("ready"))
            if (!m_process.waitForReadyRead(30000))
                return false;
        return true;
    }

private:
    QProcess m_process;
};

qsizetype openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

} // namespace

class LoadWatchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A program is named by its whole file name: another user's, whose executable is not ours to
    // read, by its command line where the kernel's name cut at 15 characters begins it.
    void programName_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QByteArray>("cmdline");
        QTest::addColumn<QString>("kernelName");
        QTest::addColumn<QString>("named");
        const QString cut = u"gnome-software-"_qs; // 15 characters
        QTest::newRow("own, by its executable")
            << u"/usr/bin/gnome-software-service"_qs << QByteArray() << cut << u"gnome-software-service"_qs;
        QTest::newRow("another user's, by its command line")
            << QString() << QByteArray("/usr/bin/gnome-software-service\0--gapplication-service\0", 55) << cut
            << u"gnome-software-service"_qs;
        QTest::newRow("a command line naming another program")
            << QString() << QByteArray("/usr/bin/python3\0/opt/tool.py\0", 30) << u"tool.py"_qs << u"tool.py"_qs;
        QTest::newRow("no command line") << QString() << QByteArray() << cut << cut;
    }
    void programName()
    {
        QFETCH(QString, exe);
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, kernelName);
        QFETCH(QString, named);
        QCOMPARE(LoadWatch::programName(exe, cmdline, kernelName), named);
    }

    void parseStat_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<std::optional<LoadWatch::Reading>>("reading");
        const QByteArray tail = " 0 0 0 0 0 0 0 120 30 0 0 20 0 4 0 100 123456 512 18446744073709551615 1 1 0 0 0\n";
        QTest::newRow("plain") << QByteArray("812 (node) S 77 812 812") + tail
                               << std::optional(LoadWatch::Reading{812, 77, 150, 512, QStringLiteral("node"), 100});
        QTest::newRow("blanks and parentheses in the name") << QByteArray("9 (Web Content (1)) R 1 9 9")
                + tail << std::optional(LoadWatch::Reading{9, 1, 150, 512, QStringLiteral("Web Content (1)"), 100});
        QTest::newRow("cut short") << QByteArray("9 (x) R 1 9") << std::optional<LoadWatch::Reading>();
        QTest::newRow("no name") << QByteArray("9 x R 1") + tail << std::optional<LoadWatch::Reading>();
        QTest::newRow("pid not a number") << QByteArray("a (x) R 1 9 9") + tail << std::optional<LoadWatch::Reading>();
    }
    void parseStat()
    {
        QFETCH(QByteArray, line);
        QFETCH(std::optional<LoadWatch::Reading>, reading);
        QCOMPARE(LoadWatch::parseStat(line), reading);
    }

    void cpuBetweenTwoReadings()
    {
        const std::vector<LoadWatch::Reading> before{{1, 0, 100, 10, QStringLiteral("a")},
                                                     {2, 1, 50, 10, QStringLiteral("b")}};
        const std::vector<LoadWatch::Reading> after{{1, 0, 150, 20, QStringLiteral("a")},
                                                    {3, 1, 90, 10, QStringLiteral("new")},
                                                    {2, 1, 50, 10, QStringLiteral("b")}};
        // 50 ticks in half a second at 100 ticks a second is one whole core; a process started
        // since the reading before used all of its 90 ticks within the span.
        const std::vector<Proc> procs = LoadWatch::between(before, after, 0.5, 100, 4096);
        QCOMPARE(procs,
                 (std::vector<Proc>{{1, 0, 100.0, 20 * 4096, QStringLiteral("a")},
                                    {3, 1, 180.0, 10 * 4096, QStringLiteral("new")},
                                    {2, 1, 0.0, 10 * 4096, QStringLiteral("b")}}));
    }

    void aReusedPidIsANewProcess()
    {
        // Pid 7 ended and the system gave its number to a process started later: the new one
        // counts its own 40 ticks, and the old one's 50 are not taken off them.
        const std::vector<LoadWatch::Reading> before{{7, 1, 50, 10, QStringLiteral("old"), 100},
                                                     {8, 1, 10, 10, QStringLiteral("kept"), 200}};
        const std::vector<LoadWatch::Reading> after{{7, 1, 40, 10, QStringLiteral("new"), 900},
                                                    {8, 1, 60, 10, QStringLiteral("kept"), 200}};
        QCOMPARE(LoadWatch::between(before, after, 0.5, 100, 4096),
                 (std::vector<Proc>{{7, 1, 80.0, 10 * 4096, QStringLiteral("new"), 900},
                                    {8, 1, 100.0, 10 * 4096, QStringLiteral("kept"), 200}}));
    }

    void heavy_data()
    {
        QTest::addColumn<double>("cpu");
        QTest::addColumn<qint64>("rss");
        QTest::addColumn<bool>("heavy");
        QTest::newRow("just under both") << 4.9 << qint64(199'999'999) << false;
        QTest::newRow("memory in decimal") << 0.0 << qint64(200'000'000) << true;
        QTest::newRow("cpu") << 5.0 << qint64(0) << true;
    }
    void heavy()
    {
        QFETCH(double, cpu);
        QFETCH(qint64, rss);
        QFETCH(bool, heavy);
        QCOMPARE(LoadWatch::isHeavy({1, 0, cpu, rss, QStringLiteral("x")}), heavy);
    }

    void project_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<std::optional<QString>>("project");
        const auto some = [](const char* name) { return std::optional(QString::fromUtf8(name)); };
        QTest::newRow("project itself") << QStringLiteral("/w/app") << some("app");
        QTest::newRow("deeper project wins") << QStringLiteral("/w/app/web/src") << some("web");
        QTest::newRow("top folder below a watch folder") << QStringLiteral("/w/other/deep/x") << some("other");
        QTest::newRow("the watch folder's own child") << QStringLiteral("/w/loose") << some("loose");
        QTest::newRow("elsewhere") << QStringLiteral("/srv/x") << std::optional<QString>();
        QTest::newRow("similar name is no project") << QStringLiteral("/wx/app") << std::optional<QString>();
    }
    void project()
    {
        QFETCH(QString, folder);
        QFETCH(std::optional<QString>, project);
        const std::vector<SessionWatch::Project> projects{{QStringLiteral("/w/app"), QStringLiteral("app")},
                                                          {QStringLiteral("/w/app/web"), QStringLiteral("web")}};
        QCOMPARE(LoadWatch::project(folder, projects, {QStringLiteral("/w")}), project);
    }

    void cpuShare()
    {
        std::vector<Proc> procs;
        for (int i = 0; i < 10; ++i)
            procs.push_back({i, 0, 100.0, 0, QStringLiteral("x")});
        QCOMPARE(LoadWatch::cpuShare(procs, 8), 1.0);
        QCOMPARE(LoadWatch::cpuShare(procs, 20), 0.5);
        QCOMPARE(LoadWatch::cpuShare(procs, 0), 0.0);
    }

    void line_data()
    {
        QTest::addColumn<Group>("group");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QString>("text");
        QTest::newRow("all parts") << group("node", QStringLiteral("shop"), QStringLiteral("vite"), 3, 142.6, 0)
                                   << false << QStringLiteral("node ×3 in shop (from vite) — 143%");
        QTest::newRow("parent is the project up to case")
            << group("node", QStringLiteral("shop"), QStringLiteral("Shop"), 1, 7.5, 0) << false
            << QStringLiteral("node in shop — 8%");
        QTest::newRow("parent is the program")
            << group("node", std::nullopt, QStringLiteral("node"), 1, 5, 0) << false << QStringLiteral("node — 5%");
        QTest::newRow("no project, other parent") << group("java", std::nullopt, QStringLiteral("gradle"), 2, 5, 0)
                                                  << false << QStringLiteral("java ×2 (from gradle) — 5%");
        QTest::newRow("memory") << group("java", std::nullopt, std::nullopt, 1, 0, 3LL * 1024 * 1024 * 1024) << true
                                << QStringLiteral("java — 3.0 GB");
    }
    void line()
    {
        QFETCH(Group, group);
        QFETCH(bool, memory);
        QFETCH(QString, text);
        QCOMPARE(LoadWatch::line(group, memory), text);
    }

    void messages()
    {
        LoadWatch::Snapshot snapshot{{}, 0.914, {}, {}};
        for (int i = 0; i < 4; ++i)
            snapshot.byCPU.push_back(group("p", QString::number(i), std::nullopt, 1, 50, 0));
        const auto [title, body] = LoadWatch::cpuMessage(snapshot);
        QCOMPARE(title, QStringLiteral("Mac under heavy load (91% CPU)"));
        QCOMPARE(body, QStringLiteral("p in 0 — 50%\np in 1 — 50%\np in 2 — 50%"));
        QCOMPARE(LoadWatch::memoryMessage(snapshot, true), std::pair(QStringLiteral("Memory full"), QString()));
        QCOMPARE(LoadWatch::memoryMessage(snapshot, false).first, QStringLiteral("Memory running low"));
    }

    // The memory list names the processes that hold memory; a busy kernel thread holds none of
    // its own and stands only in the processor list.
    void theMemoryListLeavesOutKernelThreads()
    {
        const qint64 gigabyte = 1'200'000'000;
        const std::vector<Proc> procs{{.pid = 90001, .ppid = 2, .cpu = 40, .rss = 0, .name = u"kworker/0:1"_qs},
                                      {.pid = 90002, .ppid = 1, .cpu = 1, .rss = gigabyte, .name = u"java"_qs}};
        const LoadWatch::Snapshot snapshot = LoadWatch::group(procs, {}, {}, 1, sampledAt);
        QCOMPARE(snapshot.at, sampledAt);
        QStringList memory;
        for (const Group& group : snapshot.byMemory)
            memory << group.name;
        QCOMPARE(memory, QStringList{u"java"_qs});
        QVERIFY(std::ranges::any_of(snapshot.byCPU, [](const Group& g) { return g.name == u"kworker/0:1"_qs; }));
    }

    // The application's own process is known on both lists, by its id, and is never offered
    // for stopping; another process of the same name is not taken for it.
    void theApplicationKnowsItsOwnProcess()
    {
        const qint64 own = QCoreApplication::applicationPid();
        const std::vector<Proc> procs{{.pid = own, .ppid = 1, .cpu = 30, .rss = 400'000'000, .name = u"Tavrin"_qs},
                                      {.pid = own + 100'000, .ppid = 1, .cpu = 20, .rss = 1, .name = u"Tavrin"_qs}};
        const LoadWatch::Snapshot snapshot = LoadWatch::group(procs, {}, {}, 1, sampledAt);
        const ProcessExplainer::Explanation itself{u"Tavrin itself."_qs, false};
        QCOMPARE(snapshot.byMemory.front().pids, QList<qint64>{own});
        QCOMPARE(snapshot.byMemory.front().explanation, std::optional(itself));
        QCOMPARE(snapshot.byCPU.size(), std::size_t(2));
        QCOMPARE(snapshot.byCPU[0].explanation, std::optional(itself));
        QCOMPARE(snapshot.byCPU[1].explanation, std::nullopt);
    }

    void busyChildrenOfAProjectFormOneGroup()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("shop")));
        const QString shop = QFileInfo(root.filePath(QStringLiteral("shop"))).canonicalFilePath();
        BusyChild first(shop);
        BusyChild second(shop);
        QVERIFY(first.started() && second.started());
        std::vector<Proc> procs = LoadWatch::sampleProcesses(std::chrono::milliseconds(400));
        // Only the children are grouped: on a busy machine five other groups may outrun them.
        const QSet<qint64> children{first.pid(), second.pid()};
        std::erase_if(procs, [&children](const Proc& proc) { return !children.contains(proc.pid); });
        QCOMPARE(procs.size(), std::size_t(2));
        const LoadWatch::Snapshot snapshot = LoadWatch::group(procs, {{shop, QStringLiteral("Shop")}}, {}, 1,
                                                              sampledAt);
        const auto shopGroup = std::find_if(snapshot.byCPU.begin(), snapshot.byCPU.end(),
                                            [](const Group& g) { return g.project == QStringLiteral("Shop"); });
        QVERIFY(shopGroup != snapshot.byCPU.end());
        QCOMPARE(shopGroup->name, QStringLiteral("yes"));
        QCOMPARE(shopGroup->count, 2);
        QCOMPARE(QSet<qint64>(shopGroup->pids.begin(), shopGroup->pids.end()),
                 (QSet<qint64>{first.pid(), second.pid()}));
        QCOMPARE(shopGroup->command, std::optional(QStringLiteral("/usr/bin/yes")));
        QCOMPARE(shopGroup->program(), std::optional(QStringLiteral("/usr/bin/yes")));
        QVERIFY(!shopGroup->underSession);
        QCOMPARE(shopGroup->id(), QStringLiteral("yes|Shop|"));
        QVERIFY(snapshot.cpuShare > 0);
    }

    // A round reads /proc once when the one before left a recent reading: it measures since then,
    // with no wait, and leaves its own reading for the next. A reading too young or too old is
    // not used: the round takes two readings its interval apart.
    void aRoundMeasuresSinceTheRoundBefore_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("used");
        QTest::newRow("a minute old") << 60 << true;
        QTest::newRow("too young") << 0 << false;
        QTest::newRow("too old") << 200 << false;
    }
    void aRoundMeasuresSinceTheRoundBefore()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, used);
        QTemporaryDir root;
        BusyChild busy(root.path());
        QVERIFY(busy.started());
        LoadWatch::LoadBaseline baseline;
        // The busy child's counters as they stood: taken now, dated back by the case's age.
        LoadWatch::Readings earlier{LoadWatch::readProcesses(),
                                    std::chrono::steady_clock::now() - std::chrono::seconds(ageSeconds)};
        QThread::msleep(300);
        baseline.keep(earlier);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<Proc> procs = LoadWatch::sampleProcesses(std::chrono::milliseconds(600), {}, &baseline);
        const auto took = std::chrono::steady_clock::now() - start;
        QCOMPARE(took < std::chrono::milliseconds(500), used);
        const auto child = std::ranges::find(procs, busy.pid(), &Proc::pid);
        QVERIFY(child != procs.end());
        // Over a minute the 0.3 s of work it did since the old reading is a small share; over the
        // fresh interval it is as much of a core as the machine gives it, which on a machine
        // busy with other tests can be a fifth, but stays well above that small share.
        if (used)
            QVERIFY2(child->cpu < 5, qPrintable(QString::number(child->cpu)));
        else
            QVERIFY2(child->cpu > 5, qPrintable(QString::number(child->cpu)));
        // The round's own reading is kept for the next one, and a second take finds nothing.
        const std::optional<LoadWatch::Readings> next = baseline.take(std::chrono::steady_clock::now()
                                                                      + std::chrono::seconds(2));
        QVERIFY(next);
        QVERIFY(next->at > earlier.at);
        QVERIFY(!baseline.take(std::chrono::steady_clock::now() + std::chrono::seconds(2)));
    }

    // Rounds asked for at once, with 300 processes more than the machine runs, under a limit of
    // 1,024 descriptors: no round holds more than a few of them at any time, between rounds
    // or while two are asked for together.
    void roundsHoldAFewDescriptorsHoweverManyProcessesRun()
    {
        ManyChildren children(300);
        QVERIFY(children.ready());
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &before) == 0);
        const rlimit limit{std::min<rlim_t>(1024, before.rlim_max), before.rlim_max};
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });
        const qsizetype open = openDescriptors();
        LoadWatch::LoadBaseline baseline;
        std::atomic<bool> done = false;
        std::atomic<qsizetype> most = 0;
        std::thread watcher([&] {
            while (!done) {
                const qsizetype now = openDescriptors() - 1; // the listing's own
                most = std::max<qsizetype>(most, now);
            }
        });
        const auto rounds = [&] {
            for (int n = 0; n < 3; ++n)
                LoadWatch::sampleProcesses(std::chrono::milliseconds(50), {}, &baseline);
        };
        std::thread second(rounds);
        rounds();
        second.join();
        done = true;
        watcher.join();
        // 16 stat files kept between rounds, /proc and the one read now; two more for slack.
        QVERIFY2(most - open <= 20, qPrintable(QStringLiteral("%1 descriptors more").arg(most - open)));
        QVERIFY2(openDescriptors() - open <= 16, qPrintable(QString::number(openDescriptors() - open)));
    }
};

TAVRIN_TEST(LoadWatchTest)
#include "LoadWatchTest.moc"
