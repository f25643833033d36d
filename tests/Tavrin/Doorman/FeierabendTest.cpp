/*
 * Checks how the day's open work is gathered: touchedToday() picks the candidates, check() asks
 * git about one of them and gives an Entry, and report() runs such checks side by side and sorts
 * the entries. An Entry words its own counts and says whether it is open; a count that could not
 * be read is kept apart from zero, so that it cannot pass as saved. Counting, wording and sorting
 * are tested on stated values, check() on real repositories. The last tests watch report() itself,
 * its limit on parallel checks and its stop token.
 */
#include "Tavrin/Doorman/Feierabend.h"

#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tavrin;
using Feierabend::Candidate;
using Feierabend::Entry;

namespace {

// A fixed zone, so that the day's limits do not depend on the machine's own. In June it is two
// hours ahead of UTC.
const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

// Takes "2025-06-10T08:00:00" apart by position: ten characters of date, then the time from index
// 11, past the "T". The text names no zone; the time is meant in Berlin.
QDateTime local(const QString& text)
{
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime::fromString(text.mid(11), Qt::ISODate),
                     berlin);
}

// An empty optional is a count that git could not give. Servers are a plain number, with no
// unknown state.
Entry entry(const QString& name, std::optional<qint64> uncommitted, std::optional<qint64> unpushed,
            std::optional<qint64> stashes, qint64 servers)
{
    return Entry{QUuid::createUuid(), name, QStringLiteral("/p/") + name, uncommitted, unpushed, stashes, servers};
}

} // namespace

using Counts = QList<qint64>; // -1: unknown

class FeierabendTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Midnight in Berlin on 10 June is 22:00 UTC on 9 June. A day counted in UTC would therefore
    // miss the commit at midnight. There is no upper limit, so a date of tomorrow counts, and a
    // running project needs no date at all.
    void touchedToday_data()
    {
        QTest::addColumn<QString>("lastCommit");
        QTest::addColumn<QString>("lastClaude");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("touched");
        QTest::newRow("commit a second before midnight")
            << QStringLiteral("2025-06-09T23:59:59") << QString() << false << false;
        QTest::newRow("commit at midnight") << QStringLiteral("2025-06-10T00:00:00") << QString() << false << true;
        QTest::newRow("agent session this morning")
            << QString() << QStringLiteral("2025-06-10T08:00:00") << false << true;
        QTest::newRow("a later date counts") << QStringLiteral("2025-06-11T08:00:00") << QString() << false << true;
        QTest::newRow("something running") << QString() << QString() << true << true;
        QTest::newRow("nothing today") << QStringLiteral("2025-06-01T10:00:00") << QStringLiteral("2025-06-02T10:00:00")
                                       << false << false;
    }
    void touchedToday()
    {
        QFETCH(QString, lastCommit);
        QFETCH(QString, lastClaude);
        QFETCH(bool, running);
        QFETCH(bool, touched);
        const auto date = [](const QString& t) { return t.isEmpty() ? std::nullopt : std::optional(local(t)); };
        const Candidate candidate{QUuid::createUuid(), QStringLiteral("p"), QStringLiteral("/p"), date(lastCommit),
                                  date(lastClaude)};
        // Running projects are recognised by their path, not by id or name.
        const QSet<QString> paths = running ? QSet<QString>{QStringLiteral("/p")} : QSet<QString>{};
        // 15:00 in Berlin is 13:00 UTC: the day starts at the local midnight.
        const auto kept = Feierabend::touchedToday({candidate}, paths,
                                                   local(QStringLiteral("2025-06-10T15:00:00")).toUTC(), berlin);
        QCOMPARE(kept.size(), touched ? 1U : 0U);
    }

    // The count goes by lines of git's short status, so a rename with its two paths is one change.
    // Lines for the record file at the root are left out; the same file name in a subfolder counts
    // like any other.
    void uncommittedCount_data()
    {
        QTest::addColumn<QString>("porcelain");
        QTest::addColumn<qint64>("count");
        QTest::newRow("the record file at the root, twice")
            << QStringLiteral("?? .wibbelt\n M .wibbelt\n") << qint64(0);
        QTest::newRow("a record file in a subfolder") << QStringLiteral("?? sub/.wibbelt\n") << qint64(1);
        QTest::newRow("blank lines and the trailing feed")
            << QStringLiteral(" M a.txt\n   \n\t\n?? build/\n") << qint64(2);
        QTest::newRow("a rename counts once") << QStringLiteral("R  old.txt -> new.txt\n") << qint64(1);
        QTest::newRow("nothing") << QString() << qint64(0);
    }
    void uncommittedCount()
    {
        QFETCH(QString, porcelain);
        QFETCH(qint64, count);
        QCOMPARE(Feierabend::uncommittedCount(porcelain), count);
    }

    // The parts come in a fixed order: files, unknown state, commits, stashes, servers. Zero
    // counts are left out, and "all saved" appears when no part remains. Counts{3, 1, -1, 0} names
    // three files, then the unknown state for the missing stash count, then one commit. Three
    // unknown counts still give that phrase once, and one is enough to keep the entry open.
    void summary_data()
    {
        QTest::addColumn<Counts>("counts"); // uncommitted, unpushed, stashes, servers
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("open");
        QTest::newRow("all saved") << Counts{0, 0, 0, 0} << QStringLiteral("all saved") << false;
        QTest::newRow("one server") << Counts{0, 0, 0, 1} << QStringLiteral("server running") << true;
        QTest::newRow("three servers") << Counts{0, 0, 0, 3} << QStringLiteral("3 servers running") << true;
        QTest::newRow("files, commit, stashes")
            << Counts{2, 1, 2, 0}
            << QStringLiteral("2 files not committed · 1 commit only on this computer · 2 Stashes") << true;
        QTest::newRow("singulars") << Counts{1, 2, 1, 0}
                                   << QStringLiteral("1 file not committed · 2 commits only on this computer · 1 Stash")
                                   << true;
        QTest::newRow("unknown stash count")
            << Counts{3, 1, -1, 0}
            << QStringLiteral("3 files not committed · Git state unknown · 1 commit only on this computer") << true;
        QTest::newRow("nothing known") << Counts{-1, -1, -1, 0} << QStringLiteral("Git state unknown") << true;
    }
    void summary()
    {
        QFETCH(Counts, counts);
        QFETCH(QString, summary);
        QFETCH(bool, open);
        // The table cannot hold an empty optional, so -1 becomes one here.
        const auto known = [](qint64 v) { return v < 0 ? std::nullopt : std::optional(v); };
        const Entry e = entry(QStringLiteral("p"), known(counts[0]), known(counts[1]), known(counts[2]), counts[3]);
        QCOMPARE(e.summary(), summary);
        QCOMPARE(e.isOpen(), open);
    }

    void checkReadsGit()
    {
        test::GitRepo repo;
        repo.commit(QStringLiteral("a.txt"), "a", QStringLiteral("first"));
        // The push puts the first commit on the origin. The next commit is then the single one
        // that exists only here.
        repo.pushToBareOrigin();
        repo.commit(QStringLiteral("b.txt"), "b", QStringLiteral("only here"));
        test::writeFile(repo.file(QStringLiteral("a.txt")), "changed");
        // The stash takes the change to a.txt away and leaves the tree clean. It has to come
        // before the edit of b.txt, which it would otherwise carry off as well.
        repo.git({QStringLiteral("stash")});
        test::writeFile(repo.file(QStringLiteral("c.txt")), "new");
        test::writeFile(repo.file(QStringLiteral("b.txt")), "changed");
        test::writeFile(repo.file(QStringLiteral(".wibbelt")), "{}");
        const Candidate candidate{QUuid::createUuid(), QStringLiteral("repo"), repo.path(), {}, {}};
        const Entry checked = Feierabend::check(candidate, 2);
        // The two are the new c.txt and the changed b.txt; the record file written beside them
        // does not count.
        QCOMPARE(checked.uncommitted, std::optional<qint64>(2));
        QCOMPARE(checked.unpushed, std::optional<qint64>(1));
        QCOMPARE(checked.stashes, std::optional<qint64>(1));
        QCOMPARE(checked.servers, qint64(2));
        QCOMPARE(checked.projectId, candidate.id);
        QCOMPARE(checked.summary(),
                 QStringLiteral("2 files not committed · 1 commit only on this computer · 1 Stash · "
                                "2 servers running"));
    }

    // With no git to ask, nothing shows that the work is saved, so the entry must be open with an
    // unknown state and not read as zero changes.
    void folderWithoutGitIsNeverSaved()
    {
        QTemporaryDir plain;
        const Entry checked = Feierabend::check({QUuid::createUuid(), QStringLiteral("plain"), plain.path(), {}, {}},
                                                0);
        QVERIFY(!checked.uncommitted);
        QVERIFY(checked.isOpen());
        QVERIFY2(checked.summary().contains(QStringLiteral("Git state unknown")), qPrintable(checked.summary()));
    }

    // A repository git cannot run in (more filter drivers than the listing takes) is open, with
    // no count, and its summary says why.
    void gitThatCannotRunIsSaid()
    {
        test::GitRepo repo;
        repo.commit(QStringLiteral("a.txt"), "a", QStringLiteral("first"));
        test::writeFile(repo.file(QStringLiteral("b.txt")), "changed");
        // The repository is sound up to here and has an untracked file. What is tested is that a
        // failed git run gives no counts, where zeros would hide that file.
        test::HostileRepos::overfillDriverListing(repo.path());
        const Entry checked = Feierabend::check({QUuid::createUuid(), QStringLiteral("repo"), repo.path(), {}, {}}, 0);
        QVERIFY(!checked.uncommitted && !checked.unpushed && !checked.stashes);
        QVERIFY(checked.isOpen());
        // The reason follows in the brackets; its wording is left open here.
        QVERIFY2(checked.summary().startsWith("git could not run in " + repo.path() + " ("),
                 qPrintable(checked.summary()));
    }

    void emptyReport()
    {
        // The report has to carry the time it was given, not read the clock again, which would
        // give a slightly later one.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Feierabend::Report report = Feierabend::report({}, {}, now);
        QCOMPARE(report.at, now);
        QVERIFY(report.entries.empty());
    }

    // Sorting by name alone would put "alpha" first. Open entries go before saved ones, and by
    // name within the open ones: Beta, Yankee, zulu, then alpha.
    void reportSortsAndCountsServers()
    {
        std::vector<Candidate> candidates;
        for (const QString& name :
             {QStringLiteral("Beta"), QStringLiteral("zulu"), QStringLiteral("alpha"), QStringLiteral("Yankee")})
            candidates.push_back({QUuid::createUuid(), name, QStringLiteral("/p/") + name, {}, {}});
        // Names ending in a capital are dirty; servers come from the map.
        const auto stated = [](const Candidate& c, qint64 servers) {
            // Beta and Yankee get one uncommitted file. zulu has none and is open through its
            // servers alone.
            const bool dirty = c.name.front().isUpper();
            return Entry{c.id, c.name, c.path, qint64(dirty ? 1 : 0), qint64(0), qint64(0), servers};
        };
        // Keyed by path. Projects that are not in the map have no servers.
        const QHash<QString, qint64> servers{{QStringLiteral("/p/zulu"), 2}};
        const Feierabend::Report report = Feierabend::report(candidates, servers, QDateTime::currentDateTimeUtc(), {},
                                                             stated);
        QStringList names;
        for (const Entry& e : report.entries)
            names.append(e.name);
        QCOMPARE(names,
                 (QStringList{QStringLiteral("Beta"), QStringLiteral("Yankee"), QStringLiteral("zulu"),
                              QStringLiteral("alpha")}));
        QCOMPARE(report.entries.at(2).servers, qint64(2));
        QCOMPARE(report.open().size(), 3U);
        QCOMPARE(report.safe().size(), 1U);
        QCOMPARE(report.safe().front().name, QStringLiteral("alpha"));
    }

    // Each check reports when it enters and leaves, and `most` keeps the highest number seen
    // inside at once. Comparing it with exactly 8 tests both sides: the limit is not passed, and
    // the checks do run side by side.
    void neverMoreThanEightChecksAtOnce()
    {
        std::mutex lock;
        std::condition_variable changed;
        int running = 0;
        int most = 0;
        const auto measured = [&](const Candidate& c, qint64 servers) {
            {
                // A unique_lock, because the wait below has to release the mutex; otherwise no
                // second check could get in to be counted.
                std::unique_lock hold(lock);
                most = std::max(most, ++running);
                // Wakes the checks already waiting, so that they look again whether eight are
                // inside.
                changed.notify_all();
                // Hold until eight overlap (or a short while), so that overlap is certain.
                changed.wait_for(hold, std::chrono::milliseconds(200), [&] { return running >= 8; });
            }
            // Stays inside a little longer with the lock released, which gives a ninth check, if
            // one were started, time to show up in the count.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                const std::lock_guard hold(lock);
                --running;
            }
            return Entry{c.id, c.name, c.path, qint64(0), qint64(0), qint64(0), servers};
        };
        std::vector<Candidate> candidates;
        // 20 is more than two rounds of eight. The four left over cannot reach eight by
        // themselves, and the time limit on the wait lets them finish.
        for (int i = 0; i < 20; ++i)
            candidates.push_back({QUuid::createUuid(), QString::number(i), QStringLiteral("/p/%1").arg(i), {}, {}});
        const Feierabend::Report report = Feierabend::report(candidates, {}, QDateTime::currentDateTimeUtc(), {},
                                                             measured);
        QCOMPARE(report.entries.size(), 20U);
        QCOMPARE(most, 8);
    }

    void stopLeavesTheRestUnstarted()
    {
        std::stop_source stop;
        // Atomic, because the checks count from several threads at once.
        std::atomic<int> checked{0};
        const auto stopping = [&](const Candidate& c, qint64 servers) {
            ++checked;
            // The first check already asks for the stop, so the rest of the 20 should not be
            // started. Others may have begun by then.
            stop.request_stop();
            return Entry{c.id, c.name, c.path, qint64(0), qint64(0), qint64(0), servers};
        };
        std::vector<Candidate> candidates;
        for (int i = 0; i < 20; ++i)
            candidates.push_back({QUuid::createUuid(), QString::number(i), QStringLiteral("/p/%1").arg(i), {}, {}});
        const Feierabend::Report report = Feierabend::report(candidates, {}, QDateTime::currentDateTimeUtc(),
                                                             stop.get_token(), stopping);
        // Up to eight checks may be under way when the stop arrives, so the exact number is not
        // fixed.
        QVERIFY(checked <= 8);
        // A check that had begun is finished and its entry kept; a project that was not reached
        // gets no entry, not one with empty counts.
        QCOMPARE(int(report.entries.size()), checked.load());
    }
};

TAVRIN_TEST(FeierabendTest)
#include "FeierabendTest.moc"
