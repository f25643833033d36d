/*
 * Tests the ledger that keeps a second copy of project decisions and in-progress stamps in a JSON
 * file. The first tests feed records and a ledger to the pure reconciliation, which says what to
 * write back to the records and what the ledger takes over from them. The others work on real
 * files below the test home: a store reads its file, changes go through recordDecision or
 * recordInProgress, and the file, its set-aside copies and the log are examined. A second store
 * opened on the same path shows what really reached the disk.
 */
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

PortfolioDecision decision(PortfolioDecision::Verdict verdict, const QString& reason)
{
    PortfolioDecision d;
    d.verdict = verdict;
    d.reason = reason;
    d.source = PortfolioDecision::Source::User;
    d.decidedAt = "2025-03-01T10:00:00Z";
    return d;
}

// The two differ in verdict and reason, so a mix-up of the record's side and the ledger's side
// shows in a comparison.
const PortfolioDecision parkA = decision(PortfolioDecision::Verdict::Park, "a");
const PortfolioDecision stopB = decision(PortfolioDecision::Verdict::Stopp, "b");

QString freshPath(const QString& name)
{
    // A new folder name for each call keeps tests from seeing each other's files. The folder is
    // not created here; the store has to do that when it first writes.
    const QString folder = test::homeDir() + "/ledger-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return folder + "/" + name;
}

QStringList unreadableCopies(const QString& path)
{
    const QFileInfo info(path);
    // Returns bare file names without the folder, so callers put the folder in front before
    // reading one. A folder that does not exist gives an empty list.
    return QDir(info.absolutePath()).entryList({info.fileName() + ".unreadable-*"}, QDir::Files);
}

} // namespace

using Entry = DecisionLedger::Entry;
using Record = DecisionLedger::RecordState;
using Repair = DecisionLedger::Repair;

// Qt Test carries the columns of a data table as QVariant, so custom types must be declared to the
// meta-type system, and that has to happen outside a namespace.
Q_DECLARE_METATYPE(DecisionLedger::Entry)
Q_DECLARE_METATYPE(DecisionLedger::RecordState)
Q_DECLARE_METATYPE(DecisionLedger::Repair)
Q_DECLARE_METATYPE(std::optional<DecisionLedger::Entry>)
Q_DECLARE_METATYPE(std::optional<DecisionLedger::Repair>)

class DecisionLedgerTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Held in a member so that it lasts from before the first test function until after the last
    // one; a local object would end with this function.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void reconciliation_data()
    {
        QTest::addColumn<Record>("record");
        QTest::addColumn<std::optional<Entry>>("entry");
        QTest::addColumn<std::optional<Repair>>("repair");
        QTest::addColumn<Entry>("adopted");
        const QString p = "/p";
        // The record says stopB and the ledger parkA: nothing is restored, and the ledger takes
        // stopB over.
        QTest::newRow("record wins over another ledger decision")
            << Record{p, stopB, {}} << std::optional<Entry>(Entry{parkA, {}}) << std::optional<Repair>()
            << Entry{stopB, {}};
        QTest::newRow("record decision fills a missing entry")
            << Record{p, stopB, {}} << std::optional<Entry>() << std::optional<Repair>() << Entry{stopB, {}};
        // The record has lost what the ledger still knows, so the repair brings parkA back and the
        // ledger's entry stays as it is.
        QTest::newRow("lost decision is restored") << Record{p, {}, {}} << std::optional<Entry>(Entry{parkA, {}})
                                                   << std::optional<Repair>(Repair{p, parkA, {}}) << Entry{parkA, {}};
        // Both sides agree on the decision, so the repair names the stamp alone and leaves its
        // decision empty. Decision and stamp are thus reconciled separately.
        QTest::newRow("lost stamp only") << Record{p, parkA, {}} << std::optional<Entry>(Entry{parkA, QString("s")})
                                         << std::optional<Repair>(Repair{p, {}, QString("s")})
                                         << Entry{parkA, QString("s")};
        // A stamp in the record wins over a different one in the ledger: "new" is adopted and
        // nothing is restored.
        QTest::newRow("record stamp differs")
            << Record{p, {}, QString("new")} << std::optional<Entry>(Entry{{}, QString("old")})
            << std::optional<Repair>() << Entry{{}, QString("new")};
        QTest::newRow("neither side has anything")
            << Record{p, {}, {}} << std::optional<Entry>(Entry{}) << std::optional<Repair>() << Entry{};
    }
    void reconciliation()
    {
        QFETCH(Record, record);
        QFETCH(std::optional<Entry>, entry);
        QFETCH(std::optional<Repair>, repair);
        QFETCH(Entry, adopted);
        DecisionLedger ledger;
        // No value means the ledger has no entry for the path at all, which is a different case
        // from an entry with nothing in it.
        if (entry)
            ledger.entries[record.path] = *entry;
        // An entry for which no record is passed. It must come through unchanged, or a project
        // missing from one pass would lose its decision.
        ledger.entries["/elsewhere"] = Entry{stopB, QString("kept")};
        const auto result = DecisionLedger::repairs({record}, ledger);
        QCOMPARE(result.restore.size(), repair ? size_t(1) : size_t(0));
        if (repair)
            QVERIFY(result.restore.front() == *repair);
        QVERIFY(result.adopt.entries.at(record.path) == adopted);
        QVERIFY(result.adopt.entries.at("/elsewhere") == (Entry{stopB, QString("kept")}));
    }

    void repairsKeepRecordOrder()
    {
        DecisionLedger ledger;
        ledger.entries["/b"] = Entry{parkA, {}};
        ledger.entries["/a"] = Entry{stopB, {}};
        // The records come as /b, /a on purpose: a result in the sorted order of the paths would
        // fail here.
        const auto result = DecisionLedger::repairs({{"/b", {}, {}}, {"/a", {}, {}}}, ledger);
        QCOMPARE(result.restore.size(), size_t(2));
        QCOMPARE(result.restore[0].path, QString("/b"));
        QCOMPARE(result.restore[1].path, QString("/a"));
    }

    void sameDecisionWritesOnce()
    {
        const QString path = freshPath("decisions.json");
        DecisionLedgerStore store(path);
        // Opening a store creates no file; the first change does.
        QVERIFY(!QFileInfo::exists(path));
        store.recordDecision(parkA, "/work/x");
        QVERIFY(QFileInfo::exists(path));
        // With the file removed, a second write would bring it back, so its absence afterwards
        // proves that the equal decision was not written.
        QFile::remove(path);
        store.recordDecision(parkA, "/work/x");
        QVERIFY2(!QFileInfo::exists(path), "an unchanged ledger must not be written");
        // A new stamp for the same path is a change, so the file is written again.
        store.recordInProgress(QString("2025-03-01T10:00:00Z"), "/work/x");
        QVERIFY(QFileInfo::exists(path));
    }

    void clearingCreatesAnEmptyEntry()
    {
        const QString path = freshPath("decisions.json");
        DecisionLedgerStore store(path);
        // Clearing a path the ledger does not know still records an entry, with both parts left
        // out instead of written as null. The comparison is by bytes, so it also fixes the compact
        // form.
        store.recordDecision(std::nullopt, "/work/new");
        const QByteArray written = test::readFile(path);
        QCOMPARE(written, QByteArray(R"({"entries":{"/work/new":{}}})"));
    }

    void fileRoundTripsThroughANewStore()
    {
        const QString path = freshPath("decisions.json");
        {
            // The writing store is gone before the next one opens, so what the second one shows
            // comes from the file.
            DecisionLedgerStore store(path);
            store.recordDecision(parkA, "/work/a");
            store.recordInProgress(QString("2025-03-01T10:00:00Z"), "/work/b");
        }
        DecisionLedgerStore reread(path);
        const auto ledger = reread.snapshot();
        QCOMPARE(ledger.entries.size(), size_t(2));
        QVERIFY(ledger.entries.at("/work/a") == (Entry{parkA, {}}));
        QVERIFY(ledger.entries.at("/work/b") == (Entry{{}, QString("2025-03-01T10:00:00Z")}));
    }

    // The ledger kept as a link: written through to a ledger, never to a text of the user's.
    void aLinkedLedgerIsWrittenOnlyWhereALedgerIs_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        // The first two are files with other content, one of them even valid JSON; only the third
        // has the entries member that marks a ledger.
        QTest::newRow("a text") << QByteArray("alias ll='ls -l'\n") << false;
        QTest::newRow("other settings") << QByteArray(R"({"theme": "dark"})") << false;
        QTest::newRow("a ledger") << QByteArray(R"({"entries": {}})") << true;
    }
    void aLinkedLedgerIsWrittenOnlyWhereALedgerIs()
    {
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        const QString path = freshPath("decisions.json");
        // The row's name is part of the path, so each case has its own target file.
        const QString target = test::homeDir() + "/dotfiles/ledger/" + QTest::currentDataTag();
        test::writeFile(target, held);
        // The link needs an existing folder, which freshPath does not make.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::link(target, path));
        DecisionLedgerStore(path).recordDecision(parkA, "/work/a");
        // The link itself must survive in all three cases. Replacing the file at this path would
        // leave a plain file there and cut the tie to the target.
        QVERIFY(QFileInfo(path).isSymLink());
        if (written) {
            // Read through the target's own path, so the entry must have been written there and
            // not beside the link.
            QCOMPARE(DecisionLedgerStore(target).snapshot().entries.size(), size_t(1));
            return;
        }
        // The target keeps its bytes exactly, and the log says why nothing was written.
        QCOMPARE(test::readFile(target), held);
        QVERIFY(test::appLogText().contains(path + " is not written: it is a link to " + target
                                            + ", which does not hold decisions"));
    }

    void wholeFileForms_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("setAside");
        // A ledger without entries is a readable one and needs no copy. Valid JSON without the
        // entries member is treated like broken JSON: it is kept aside before being replaced.
        QTest::newRow("empty entries") << QByteArray(R"({"entries": {}})") << false;
        QTest::newRow("no entries member") << QByteArray(R"({"other": 1})") << true;
        QTest::newRow("not JSON") << QByteArray("{\"entries\": ") << true;
    }
    void wholeFileForms()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, setAside);
        const QString path = freshPath("decisions.json");
        test::writeFile(path, content);
        DecisionLedgerStore store(path);
        QVERIFY(store.snapshot().entries.empty());
        QVERIFY(unreadableCopies(path).isEmpty()); // nothing happens before the first change
        store.recordDecision(parkA, "/work/a");
        // The copy is made when the first change is about to replace the file, and it holds the
        // old content byte for byte.
        QCOMPARE(unreadableCopies(path).size(), setAside ? 1 : 0);
        if (setAside)
            QCOMPARE(test::readFile(QFileInfo(path).absolutePath() + "/" + unreadableCopies(path).first()), content);
        // In all three cases the file afterwards is a readable ledger with the one new entry.
        QCOMPARE(DecisionLedgerStore(path).snapshot().entries.size(), size_t(1));
    }

    void oneBadEntryCostsOnlyItself()
    {
        const QString path = freshPath("decisions.json");
        const QByteArray original = test::readFile(test::fixturePath("records/decisions-one-bad-entry.json"));
        test::writeFile(path, original);
        DecisionLedgerStore store(path);
        const auto ledger = store.snapshot();
        // Three entries are read although one of them has a broken decision; that entry is kept
        // with what could be read.
        QCOMPARE(ledger.entries.size(), size_t(3));
        QCOMPARE(ledger.entries.at("/work/alpha").decision->reviewAt, std::optional<QString>("2025-06-01T10:00:00Z"));
        // The broken decision goes, the stamp beside it stays.
        QVERIFY(ledger.entries.at("/work/beta") == (Entry{{}, QString("2025-03-02T11:00:00Z")}));
        QVERIFY(ledger.entries.at("/work/gamma").inProgressSince);
        QVERIFY(test::appLogText().contains("entry unreadable"));

        // The first write would lose the broken part for good, so the original is copied before
        // it.
        store.recordDecision(stopB, "/work/delta");
        const QStringList copies = unreadableCopies(path);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(test::readFile(QFileInfo(path).absolutePath() + "/" + copies.first()), original);
        // Another decision for the same path, so this is a real second write. An equal one would
        // be skipped and prove nothing about copies.
        store.recordDecision(parkA, "/work/delta");
        QCOMPARE(unreadableCopies(path).size(), 1); // only before the first write
        // The three entries read at the start plus delta, which was written twice but is one
        // entry.
        QCOMPARE(DecisionLedgerStore(path).snapshot().entries.size(), size_t(4));
    }

    void writeFailureIsLogged()
    {
        // A file where the ledger's folder should be makes every write fail.
        const QString blocker = freshPath("blocker");
        test::writeFile(blocker, "x");
        DecisionLedgerStore store(blocker + "/decisions.json");
        store.recordDecision(parkA, "/work/a");
        // The failed write does not undo the change in memory.
        QVERIFY(store.snapshot().entries.at("/work/a").decision == parkA); // kept for the next write
        QVERIFY(test::appLogText().contains("ERROR tavrin.records: decision ledger " + blocker
                                            + "/decisions.json: write failed"));
    }

    void defaultPathFollowsTheBundle()
    {
        // The identifier is shared by the whole process, so it is put back at the end for the
        // tests that follow.
        const auto saved = locations::bundleIdentifier();
        locations::setBundleIdentifier(std::nullopt);
        // Without an identifier the ledger goes to the cache folder, apart from the user's real
        // one. The test runner's identifier below leads to the same file.
        QCOMPARE(DecisionLedgerStore::defaultPath(), locations::cacheDir() + "/brummholt-decisions-unbundled.json");
        locations::setBundleIdentifier(QString("com.example.xctest.runner"));
        QCOMPARE(DecisionLedgerStore::defaultPath(), locations::cacheDir() + "/brummholt-decisions-unbundled.json");
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        // The release identifier gives the plain name in the support folder; another one is added
        // to the name, so two differently identified apps do not share a ledger.
        QCOMPARE(DecisionLedgerStore::defaultPath(), locations::supportDir() + "/decisions.json");
        locations::setBundleIdentifier(QString("org.example.Dev"));
        QCOMPARE(DecisionLedgerStore::defaultPath(), locations::supportDir() + "/decisions-org.example.Dev.json");
        locations::setBundleIdentifier(saved);
    }
};

TAVRIN_TEST(DecisionLedgerTest)
#include "DecisionLedgerTest.moc"
