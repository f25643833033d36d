/*
 * Checks what StorageAdvice recommends to free, how it reads the process table and the swap
 * figures, which automation browsers it takes for left behind and may stop, and how it finds
 * growth between two disk reports. Rows of the process table feed leftBehind(), and the process id
 * and start time of a browser are what stop() later compares with the live process. Most tests use
 * made-up rows and fixed times, with limits tested on both sides. The tests of the real table and
 * of stopping a process work on the running system instead.
 */
#include "Tavrin/Disk/StorageAdvice.h"
#include "common/ProcessRunner.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::DevSpace::Item)
using StorageAdvice::PsRow;

namespace {

const QDateTime now(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);

// The arguments follow the columns of the process table: process id, parent id, resident memory in
// KB, start time and command.
PsRow row(qint32 pid, qint32 ppid, qint64 rss, std::optional<QDateTime> started, QString command)
{
    return {pid, ppid, rss, started, std::move(command)};
}

// A command line that counts as an automation browser: it carries a remote-debugging flag and no
// --type=, which marks a browser's helper processes. Rows that need a helper append that flag to
// it.
const QString testing =
    "/home/u/.cache/ms-playwright/chromium-1200/chrome-linux/chrome --remote-debugging-pipe --headless";

} // namespace

// The process table, the swap in use, the left-behind automation browsers and the growth.
class StorageAdviceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recommended_data()
    {
        using K = DevSpace::Kind;
        using S = DevSpace::Status;
        QTest::addColumn<DevSpace::Item>("item");
        QTest::addColumn<QString>("tier"); // empty: not recommended
        const QDateTime at(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);
        // Idle time is given in seconds before "at", and nullopt means no known last use. The
        // title matters too: the rows below show that it can mark a device as throw-away.
        const auto item = [&at](K kind, S status, std::optional<qint64> idleSeconds, QString title = "Device") {
            return DevSpace::Item{
                kind,   "/dev/x",    title, 10, idleSeconds ? std::optional(at.addSecs(-*idleSeconds)) : std::nullopt,
                status, std::nullopt};
        };
        // Dormant and orphaned things need no idle time: one row has no last use at all, the other
        // was used this very moment.
        QTest::newRow("dormant") << item(K::cache, S::dormant({"a"}), std::nullopt) << "kannWeg";
        QTest::newRow("orphan") << item(K::simulator, S::orphan("none"), 0) << "kannWeg";
        // 9,999,999 seconds are about 115 days, far beyond each limit here, so this row and the
        // next show that the status alone keeps a thing out.
        QTest::newRow("running") << item(K::derivedData, S::running(), 9'999'999) << "";
        QTest::newRow("cache in use") << item(K::cache, S::active({"a"}), 9'999'999) << "";
        QTest::newRow("never used") << item(K::derivedData, S::unknown(), std::nullopt) << "";
        QTest::newRow("build just under 30 days") << item(K::derivedData, S::active({"a"}), 2'591'999) << "";
        // 30 × 86,400 = 2,592,000 seconds. The limit itself counts as idle, one second less does
        // not.
        QTest::newRow("build of 30 days") << item(K::derivedData, S::active({"a"}), 2'592'000) << "wahrscheinlich";
        // Idle for about 115 days and still not recommended, while the emulator below needs just 3
        // days, 259,200 seconds. Its name marks it as a test device; "iPhone 15" may be someone's
        // own.
        QTest::newRow("stale plain simulator") << item(K::simulator, S::unknown(), 9'999'999, "iPhone 15") << "";
        QTest::newRow("throw-away emulator of 3 days")
            << item(K::emulator, S::recent(), 259'200, "e2e-runner") << "wahrscheinlich";
        QTest::newRow("throw-away emulator under 3 days")
            << item(K::emulator, S::recent(), 259'199, "e2e-runner") << "";
        QTest::newRow("device data") << item(K::deviceSupport, S::unknown(), 9'999'999) << "";
    }
    void recommended()
    {
        QFETCH(DevSpace::Item, item);
        QFETCH(QString, tier);
        // Must stay equal to "at" in the data function, because the rows count their idle time
        // back from that moment.
        const QDateTime at(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);
        const auto works = StorageAdvice::recommended(DevSpace::Report{{item}, at}, {}, {}, at);
        QCOMPARE(works.size(), std::size_t(tier.isEmpty() ? 0 : 1));
        // Only checked when a work is expected, since works[0] does not exist otherwise. std::get
        // throws if the work is of another kind than Dev.
        if (!tier.isEmpty())
            QCOMPARE(enumToString(std::get<FreeWork::Dev>(works[0].what).chosen), tier);
    }

    void recommendedTakesLeftoversAndSafeOffersLargestFirst()
    {
        const QDateTime at = QDateTime::currentDateTimeUtc();
        // The path carries the size, so the expected keys can be read directly: 50 bytes become
        // "/h/o50". Kind and tier are overwritten afterwards, as folderOffer() takes neither.
        const auto offer = [](DiskOffer::Kind kind, DevSpace::Tier tier, qint64 bytes) {
            DiskOffer made = DiskOffer::folderOffer("/h/o" + QString::number(bytes), bytes, "sonstiges");
            made.kind = kind;
            made.tier = tier;
            return made;
        };
        using T = DevSpace::Tier;
        using O = DiskOffer::Kind;
        DiskOffer blocked = offer(O::folder, T::kannWeg, 900);
        blocked.blocked = "in use";
        DiskOffer foreign = offer(O::folder, T::kannWeg, 800);
        foreign.foreign = true;
        // The larger offers are all there to be refused: 900 is blocked, 800 is foreign, 700 is an
        // ollama model and 600 is in use. That leaves 50 and twice 30.
        const std::vector<DiskOffer> offers{offer(O::folder, T::kannWeg, 30),
                                            offer(O::runtime, T::wahrscheinlich, 50),
                                            offer(O::ollama, T::wahrscheinlich, 700),
                                            offer(O::folder, T::inGebrauch, 600),
                                            blocked,
                                            foreign,
                                            offer(O::dockerImages, T::wahrscheinlich, 30)};
        // The second project's leftovers are 0 bytes, so it yields no work. The first one's 40 has
        // to be sorted in between the offers of 50 and 30.
        const std::vector<DiskWatch::ProjectSpace> projects{{"/h/p1", "p1", "Park", 100, {{"/h/p1/build", 40}}},
                                                            {"/h/p2", "p2", "Park", 100, {{"/h/p2/build", 0}}}};
        QStringList keys;
        for (const FreeWork& work : StorageAdvice::recommended(std::nullopt, projects, offers, at))
            keys << work.key() + "=" + QString::number(work.bytes());
        // Equal sizes keep the order: leftovers before offers, offers as given.
        QCOMPARE(keys, (QStringList{"runtime:/h/o50=50", "/h/p1=40", "folder:/h/o30=30", "dockerImages:/h/o30=30"}));
    }

    // Build leftovers a process works in are no dormant thing: the package leaves them out.
    void leftoversInUseAreNotRecommended()
    {
        // With 800 bytes this project would lead the list if the process working in it were
        // ignored.
        DiskWatch::ProjectSpace busy{"/h/game", "game", "Park", 900, {{"/h/game/build", 800}}};
        busy.inUse = "make is running in it";
        const std::vector<DiskWatch::ProjectSpace> projects{busy, {"/h/p1", "p1", "Park", 100, {{"/h/p1/build", 40}}}};
        QStringList keys;
        for (const FreeWork& work :
             StorageAdvice::recommended(std::nullopt, projects, {}, QDateTime::currentDateTimeUtc()))
            keys << work.key();
        QCOMPARE(keys, QStringList{"/h/p1"});
    }

    void parsePs()
    {
        // Four lines, two rows. The second line has no command and the fourth no numeric id, so
        // both are dropped. The third has an impossible date but is kept without a start time.
        // Double spaces inside a command survive, and blanks at its end do not.
        const QString text = "  812     1  2048 Sat Dec 19 09:17:02 2026 /usr/bin/node  server.js  shop \t\n"
                             "  900   812     0 Sat Dec 19 09:17:02 2026\n"
                             "  901   812    12 Xyz Dec 40 09:17:02 2026 sleep 5\n"
                             "  abc   812    12 Sat Dec 19 09:17:02 2026 sleep 5\n";
        const auto rows = StorageAdvice::parsePs(text);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].pid, 812);
        QCOMPARE(rows[0].rssKB, 2048);
        QCOMPARE(rows[0].command, QString("/usr/bin/node  server.js  shop"));
        QVERIFY(rows[0].started);
        // The table prints local time, so the comparison is made in local time and holds in
        // whatever zone the machine uses.
        QCOMPARE(rows[0].started->toLocalTime().time(), QTime(9, 17, 2));
        QVERIFY(!rows[1].started);
    }

    void theRealTableListsThisProcess()
    {
        const auto rows = StorageAdvice::psTable();
        const auto self = std::find_if(rows.begin(), rows.end(), [](const PsRow& r) {
            return r.pid == qint32(QCoreApplication::applicationPid());
        });
        // Has to precede the dereferences below, as the search gives end() when this process is
        // not listed.
        QVERIFY(self != rows.end());
        QVERIFY(self->started);
        QVERIFY(self->rssKB > 0);
    }

    void parseSwap_data()
    {
        QTest::addColumn<QString>("meminfo");
        QTest::addColumn<std::optional<qint64>>("bytes");
        // 2,097,148 − 1,048,574 = 1,048,574 kB in use, times 1024 for bytes. Used and free are
        // equal here; the next row, with 100 − 100 = 0, tells the two apart. Without swap lines
        // the result is absent, not zero.
        QTest::newRow("in use") << "MemTotal: 1 kB\nSwapTotal:       2097148 kB\nSwapFree:        1048574 kB\n"
                                << std::optional<qint64>(qint64(1048574) * 1024);
        QTest::newRow("none in use") << "SwapTotal: 100 kB\nSwapFree: 100 kB\n" << std::optional<qint64>(0);
        QTest::newRow("no swap lines") << "MemTotal: 1 kB\n" << std::optional<qint64>();
    }
    void parseSwap()
    {
        QFETCH(QString, meminfo);
        QFETCH(std::optional<qint64>, bytes);
        QCOMPARE(StorageAdvice::parseSwap(meminfo), bytes);
    }

    void leftBehind_data()
    {
        QTest::addColumn<std::vector<PsRow>>("rows");
        QTest::addColumn<QList<qint32>>("browsers");
        // 6 × 3600 = 21,600 seconds. A browser exactly this old counts as left behind, one second
        // younger does not.
        const auto old = std::optional(now.addSecs(-21600));
        QTest::newRow("six hours exactly") << std::vector{row(10, 1, 100, old, testing)} << QList<qint32>{10};
        QTest::newRow("a second younger")
            << std::vector{row(10, 1, 100, now.addSecs(-21599), testing)} << QList<qint32>{};
        QTest::newRow("no debugging flag")
            << std::vector{row(10, 1, 100, now.addDays(-30), "/opt/google/chrome/chrome --headless")}
            << QList<qint32>{};
        QTest::newRow("a helper process")
            << std::vector{row(10, 1, 100, old, testing + " --type=renderer")} << QList<qint32>{};
        QTest::newRow("start unknown") << std::vector{row(10, 1, 100, std::nullopt, testing)} << QList<qint32>{};
        // The session is the browser's grandparent, 10 → 6 → 5, so looking at the direct parent
        // alone would report a browser that is still in use.
        QTest::newRow("under an agent session")
            << std::vector{row(5, 1, 1, old, "/usr/local/bin/claude"), row(6, 5, 1, old, "node mcp.js"),
                           row(10, 6, 100, old, "/x/chrome-headless-shell --remote-debugging-port=9222")}
            << QList<qint32>{};
        // The row with the later id started two days ago and has to come first, so neither the
        // input order nor the id can decide.
        QTest::newRow("oldest first") << std::vector{row(10, 1, 1, old, testing),
                                                     row(11, 1, 1, now.addDays(-2), testing)}
                                      << QList<qint32>{11, 10};
    }
    void leftBehind()
    {
        QFETCH(std::vector<PsRow>, rows);
        QFETCH(QList<qint32>, browsers);
        QList<qint32> found;
        for (const auto& browser : StorageAdvice::leftBehind(rows, now))
            found << browser.pid;
        QCOMPARE(found, browsers);
    }

    void memoryCountsFiveGenerations()
    {
        const auto old = std::optional(now.addDays(-1));
        std::vector<PsRow> rows{row(10, 1, 300000, old, testing), row(11, 10, 200000, old, "chrome --type=gpu"),
                                row(12, 10, 100000, old, "chrome --type=renderer")};
        // The browser has depth 0, and 11 and 12 have depth 1. Rows 17 and 18, at depths 6 and 7,
        // must not be counted; with 1 KB per row, a limit that is off by one changes the sum.
        for (qint32 depth = 1; depth <= 6; ++depth) // a chain below 12: 13 … 18, depth 2 to 7
            rows.push_back(row(12 + depth, 11 + depth, 1, old, "chrome --type=utility"));
        const auto browsers = StorageAdvice::leftBehind(rows, now);
        QCOMPARE(browsers.size(), std::size_t(1));
        // 600,000 KB, plus 13 (depth 2) … 16 (depth 5).
        QCOMPARE(browsers[0].memory, qint64(600000 + 4) * 1024);
    }

    void ownerLabel_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("owner");
        // The word after the script is taken as the project, unless it is a flag or a path as in
        // the next two rows.
        QTest::newRow("script and project") << "node /x/server.js shop"
                                            << "Automation · shop";
        QTest::newRow("flag after script") << "node server.js --headless"
                                           << "Automation";
        QTest::newRow("path after script") << "node server.js /tmp/p"
                                           << "Automation";
        QTest::newRow("nothing after script") << "node server.js"
                                              << "Automation";
        // The more specific tool decides the name, even with "playwright" in the same line. That
        // word then takes the project's place because it follows the tool.
        QTest::newRow("devtools wins") << "npx chrome-devtools-mcp playwright"
                                       << "chrome-devtools-mcp · playwright";
        QTest::newRow("playwright any case") << "node PlayWright-runner"
                                             << "Playwright";
        QTest::newRow("hermes") << "/home/u/.hermes/bin/node puppeteer.js demo"
                                << "Puppeteer · Hermes · demo";
        QTest::newRow("unknown parent") << ""
                                        << "Automation";
    }
    void ownerLabel()
    {
        QFETCH(QString, parent);
        QFETCH(QString, owner);
        // The browser's own command is the same for each row, so the differing labels come from
        // the parent's command alone.
        QCOMPARE(StorageAdvice::ownerLabel(parent, "/opt/google/chrome/chrome --remote-debugging-pipe"), owner);
    }

    void label()
    {
        QCOMPARE(StorageAdvice::label("/home/a/.cache", "/home/a"), QString("~/.cache"));
        // The home folder must match as a whole path component: "/home/ab" merely starts with the
        // same letters as "/home/a".
        QCOMPARE(StorageAdvice::label("/home/ab", "/home/a"), QString("/home/ab"));
        QCOMPARE(StorageAdvice::label("swap:vm", "/home/a"), QString("Swap"));
    }

    void growth()
    {
        DiskMapReport older;
        older.entriesByArea = {{"projekte", {{"/p/a", 1'000'000'000}, {"/p/b", 100}}},
                               {"sonstiges", {{"/h/x", 10}}},
                               {"unsichtbar", {{"/u", 0}}}};
        DiskMapReport newer;
        // With a threshold of 500,000,000, /p/a grows by exactly that and counts, and /p/b grows
        // by 600,000,000 and leads. /h/x misses it by one byte. /p/new has no older size to
        // compare with, and /u is left out in spite of its growth because of its area.
        newer.entriesByArea = {
            {"projekte", {{"/p/a", 1'500'000'000}, {"/p/b", 600'000'100}, {"/p/new", 9'000'000'000}}},
            {"sonstiges", {{"/h/x", 499'999'999 + 10}}},
            {"unsichtbar", {{"/u", 5'000'000'000}}}};
        const auto grown = StorageAdvice::growth(older, newer, 500'000'000);
        QCOMPARE(grown,
                 (std::vector<StorageAdvice::Growth>{{"/p/b", DiskArea::projekte, 600'000'000},
                                                     {"/p/a", DiskArea::projekte, 500'000'000}}));
        // An empty older report gives no growth at all, although the threshold is 1: there is
        // nothing to measure against.
        QVERIFY(StorageAdvice::growth(DiskMapReport{}, newer, 1).empty());
    }

    void stopsARealBrowserAndSparesAReusedId()
    {
        // A process of its own, outside this one's children, stands in for the browser.
        ProcessRequest request;
        request.program = "/bin/sh";
        // The shell puts sleep in the background, prints its id and exits, so sleep does not
        // become a child of the test. An ended child that nobody has waited for would still answer
        // kill(pid, 0), and the last check would fail. The redirection keeps sleep from holding
        // the output pipe open for its 60 seconds.
        request.arguments = {"-c", "sleep 60 >/dev/null 2>&1 & echo $!"};
        const ProcessResult started = ProcessRunner::run(request);
        const qint32 pid = started.output.trimmed().toInt();
        // toInt() gives 0 when the output is no number, and kill() with 0 addresses the test's own
        // process group, so the id has to be checked before it is used.
        QVERIFY(pid > 1);
        std::optional<QDateTime> startedAt;
        for (const auto& r : StorageAdvice::psTable())
            if (r.pid == pid)
                startedAt = r.started;
        QVERIFY(startedAt);
        // Its id now seen with another start time: someone else's process, left alone.
        QVERIFY(StorageAdvice::stop({pid, startedAt->addSecs(10), 0, "Automation"}));
        QCOMPARE(::kill(pid, 0), 0);
        // Someone else's process, as far as the stop knows: never signalled.
        QVERIFY(!StorageAdvice::stop({pid, *startedAt, 0, "Automation"}, ::getuid() + 1));
        QCOMPARE(::kill(pid, 0), 0);
        QVERIFY(StorageAdvice::stop({pid, *startedAt, 0, "Automation"}));
        // The process ends some time after the signal was sent, so the check is repeated for a
        // while instead of made once.
        QTRY_VERIFY(::kill(pid, 0) != 0);
    }

    void stopsOnlyTheUsersOwnBrowserAsMeasured_data()
    {
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<int>("startShift");
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("allowed");
        // A start time one second off still counts as the same process, three seconds off does
        // not. Each refused row differs from an allowed call in one respect, so no other check can
        // hide a missing one.
        QTest::newRow("as measured") << 4242 << 1 << 1000 << true;
        QTest::newRow("another user's") << 4242 << 0 << 0 << false;
        QTest::newRow("started later: a reused id") << 4242 << 3 << 1000 << false;
        QTest::newRow("this program") << 77 << 0 << 1000 << false;
        QTest::newRow("init") << 1 << 0 << 1000 << false;
        QTest::newRow("owner unreadable") << 4242 << 0 << -1 << false;
    }
    void stopsOnlyTheUsersOwnBrowserAsMeasured()
    {
        QFETCH(qint32, pid);
        QFETCH(int, startShift);
        QFETCH(int, owner);
        QFETCH(bool, allowed);
        const QDateTime started(QDate(2026, 5, 2), QTime(8, 0), Qt::UTC);
        const StorageAdvice::Browser browser{pid, started, 0, "Automation"};
        // A negative number in the column stands for an owner that could not be read, since uid_t
        // itself has no such value.
        const std::optional<uid_t> ownerNow = owner < 0 ? std::nullopt : std::optional(uid_t(owner));
        QCOMPARE(StorageAdvice::mayStop(browser, started.addSecs(startShift), ownerNow, 77, 1000), allowed);
        // Without a current start time the id cannot be tied to the measured browser, so the
        // answer is no even when the owner matches.
        QVERIFY(!StorageAdvice::mayStop(browser, std::nullopt, 1000, 77, 1000));
    }
};

TAVRIN_TEST(StorageAdviceTest)

#include "StorageAdviceTest.moc"
