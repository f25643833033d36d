/*
 * Checks FindStore by writing through one side of the database file and reading through the other:
 * callouts go in through the store and are read back with plain SQL, or the other way round. Two
 * builders supply the callouts, one with the bare minimum and one with the optional fields filled.
 * Tests that need a database take a new file from freshPath(), so they share no rows and can run
 * in any order. Where a raw connection prepares the table, it does so before the store reads, and
 * some tests keep both open at once to stand for a second program.
 */
#include "portfolio-library/Callouts/FindStore.h"
#include "common/Locations.h"
#include "tests/portfolio-library/Callouts/RawDatabase.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

// The counter lives as long as the process, so no two calls give the same file. The folder is made
// first because the store is handed a path inside it.
QString freshPath()
{
    static int counter = 0;
    const QString folder = locations::supportDir();
    locations::ensureDir(folder);
    return folder + QStringLiteral("/finds-%1.db").arg(++counter);
}

// Each call makes a new id, so two callouts with the same wording are still two rows. To provoke a
// clash of ids, a test has to reuse the same Find.
Find simpleFind(const QString& raw, qint64 capturedSecs = 1'700'000'000)
{
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = QDateTime::fromSecsSinceEpoch(capturedSecs, QTimeZone::utc());
    find.rawValue = raw;
    return find;
}

// The values are chosen so that a lossy conversion shows: a time with a quarter second, a letter
// outside ASCII, a negative and a very small float, and a list with more than one entry. A new
// field of Find belongs here too, or the round trip will not cover it.
Find fullFind()
{
    Find find = simpleFind(QStringLiteral("https://example.org/ä"));
    find.capturedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, QTimeZone::utc());
    find.source = QStringLiteral("iphone");
    find.kind = Find::Kind::Url;
    find.title = QStringLiteral("Title");
    find.summary = QStringLiteral("Summary");
    find.whatFor = QStringLiteral("For the tool");
    find.status = Find::Status::Reviewed;
    find.reviewAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    find.related = {{QStringLiteral("alpha"), QStringLiteral("same idea")},
                    {QStringLiteral("beta"), QStringLiteral("x")}};
    find.embedding = std::vector<float>{0.5f, -1.25f, 3.0e-7f};
    find.project = QStringLiteral("/Users/fenno/Projects/alpha");
    find.area = QUuid::createUuid();
    find.assignedBy = Find::Assignment::Ki;
    find.type = ZurufType::Link;
    find.text = QStringLiteral("Clean sentence.");
    find.place = Find::Place{52.52, 13.405, QStringLiteral("Berlin")};
    find.photoPath = QStringLiteral("/tmp/p.jpg");
    find.answer = QStringLiteral("An answer");
    find.takenBy = QStringLiteral("Codex");
    return find;
}

} // namespace

class FindStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A backup or a sync that copies the database file alone has the callouts: the write-ahead
    // log goes into the file when the store closes, even while another program keeps the file
    // open, and when a quitting program that keeps the store asks for it.
    void aCopyOfTheFileAloneHoldsTheCallouts_data()
    {
        QTest::addColumn<bool>("closes");
        QTest::newRow("the store closes beside another program") << true;
        QTest::newRow("the store stays open at the quit") << false;
    }
    void aCopyOfTheFileAloneHoldsTheCallouts()
    {
        // The store sits in an optional so that reset() can close it in the middle of the test,
        // while the other connection is still open.
        QFETCH(bool, closes);
        const QString path = freshPath();
        std::optional<FindStore> store(path);
        const Find find = simpleFind(QStringLiteral("kept in the file"));
        QVERIFY(store->insert(find));
        test::RawDatabase other(path); // another program's connection, open throughout
        // The query makes the second connection really read the database, and it sees the row
        // although the file alone may not hold it yet.
        QCOMPARE(other.value(QStringLiteral("SELECT COUNT(*) FROM finds;")), QStringLiteral("1"));
        // SQLite empties the log by itself only when the last connection closes. Here `other`
        // stays open, so the store has to do it, on closing or through checkpoint().
        if (closes)
            store.reset();
        else
            QVERIFY(store->checkpoint());
        // Only the main file is copied. A row still waiting in the write-ahead log would be
        // missing from the copy, and the query below would not find it.
        const QString copy = path + QStringLiteral(".copy");
        QVERIFY(QFile::copy(path, copy));
        test::RawDatabase copied(copy);
        QCOMPARE(copied.value(QStringLiteral("SELECT raw_value FROM finds;")), QStringLiteral("kept in the file"));
    }

    void fullRecordRoundTrips()
    {
        FindStore store(freshPath());
        const Find find = fullFind();
        QVERIFY(store.insert(find));
        const auto finds = store.all();
        QCOMPARE(finds.size(), size_t(1));
        QVERIFY(finds.front() == find);
    }

    // An empty related list is stored as NULL, an empty embedding as a blob of length 0. Both read
    // back as “nothing there”, so an empty vector returns as no embedding and is not equal to what
    // was inserted.
    void emptyListsAndVectorsAreStoredAsTheTableSays()
    {
        const QString path = freshPath();
        FindStore store(path);
        Find find = simpleFind(QStringLiteral("plain"));
        find.embedding = std::vector<float>{};
        QVERIFY(store.insert(find));
        test::RawDatabase raw(path);
        QCOMPARE(raw.value("SELECT id FROM finds;"), test::storedId(find.id));
        QCOMPARE(raw.value("SELECT related IS NULL FROM finds;"), QStringLiteral("1"));
        // Type and length in one value. A NULL embedding would make the whole expression NULL, so
        // “blob0” proves that a blob was written.
        QCOMPARE(raw.value("SELECT typeof(embedding) || length(embedding) FROM finds;"), QStringLiteral("blob0"));
        const Find read = store.all().front();
        QVERIFY(read.related.empty());
        QVERIFY(!read.embedding);
    }

    void columnsOutsideTheirValueSets_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        // One row with a bad value in each of these columns: unknown words, related text that is
        // no JSON, a place without a longitude, an area that is no UUID and a blob of five bytes.
        // The row must still be read.
        QTest::newRow("unknown words") << "INSERT INTO finds (id, captured_at, source, raw_value, kind, status, "
                                          "assigned_by, ztype, related, place, area, embedding) VALUES "
                                          "('aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee', 5, 'x', 'r', 'video', 'done', "
                                          "'robot', 'poem', 'not json', '{\"latitude\":1}', 'nope', x'0000803F00')"
                                       << 1;
        QTest::newRow("NULL and malformed ids are skipped")
            << "INSERT INTO finds (id, captured_at, source, raw_value, kind) VALUES (NULL, 1, 's', 'r', 'text'), "
               "('not-a-uuid', 2, 's', 'r', 'text')"
            << 0;
    }
    void columnsOutsideTheirValueSets()
    {
        QFETCH(QString, sql);
        const QString path = freshPath();
        FindStore store(path);
        QVERIFY(store.all().empty()); // creates the table
        test::RawDatabase raw(path);
        // Written past the store, which would not produce such values itself. The store is already
        // open and must see the row on its next read.
        QVERIFY(raw.exec(sql));
        const auto finds = store.all();
        QTEST(int(finds.size()), "rows");
        // The row with the unusable ids ends here: nothing was read, so there is nothing to look
        // at.
        if (finds.empty())
            return;
        const Find& find = finds.front();
        // The id was stored in lower case and still reads as the same UUID.
        QCOMPARE(find.id, QUuid::fromString(QStringLiteral("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE")));
        // Unknown words fall back to Text and New, the columns that always have a value; the
        // optional ones become unset. One bad column does not cost the callout.
        QCOMPARE(find.kind, Find::Kind::Text);
        QCOMPARE(find.status, Find::Status::New);
        QVERIFY(!find.assignedBy && !find.type && !find.place && !find.area);
        QVERIFY(find.related.empty());
        QCOMPARE(find.embedding, std::optional(std::vector<float>{1.0f})); // the odd fifth byte is ignored
    }

    void oldTableGainsTheLaterColumnsOnce()
    {
        // The inner blocks close each connection before the next one opens, so every step finds
        // the file as the previous one left it.
        const QString path = freshPath();
        {
            test::RawDatabase raw(path);
            QVERIFY(raw.exec(test::oldFindsTable));
            QVERIFY(raw.exec("INSERT INTO finds (id, captured_at, source, raw_value, kind) VALUES "
                             "('11111111-2222-3333-4444-555555555555', 3, 'mac', 'old', 'text');"));
        }
        {
            FindStore store(path);
            const auto finds = store.all();
            QCOMPARE(finds.size(), size_t(1));
            QCOMPARE(finds.front().rawValue, QStringLiteral("old"));
        }
        // The second opening finds the later columns already there. It must neither fail on them
        // nor add them again.
        FindStore again(path);
        QVERIFY(again.insert(simpleFind("new")));
        test::RawDatabase raw(path);
        // All 21 columns, each once and in this order; an old table ends up with the later ones at
        // its end.
        QCOMPARE(raw.columnNames(),
                 QStringList({"id",         "captured_at", "source",      "raw_value", "kind",       "title",
                              "summary",    "what_for",    "status",      "review_at", "related",    "embedding",
                              "project",    "area",        "assigned_by", "ztype",     "clean_text", "place",
                              "photo_path", "answer",      "taken_by"}));
    }

    // The second insert uses the same id with another wording. It has to report false, and the
    // first wording must survive.
    void insertNeverReplacesAnExistingRow()
    {
        const QString path = freshPath();
        FindStore store(path);
        Find find = simpleFind("first");
        QVERIFY(store.insert(find));
        find.rawValue = QStringLiteral("second");
        QVERIFY(!store.insert(find));
        const auto finds = store.all();
        QCOMPARE(finds.size(), size_t(1));
        QCOMPARE(finds.front().rawValue, QStringLiteral("first"));
    }

    void allIsNewestFirst()
    {
        FindStore store(freshPath());
        // Inserted neither in rising nor in falling order, so the result cannot come from the
        // order of insertion.
        for (qint64 secs : {200, 900, 100, 500})
            QVERIFY(store.insert(simpleFind(QString::number(secs), secs)));
        QStringList order;
        for (const Find& find : store.all())
            order << find.rawValue;
        QCOMPARE(order, QStringList({"900", "500", "200", "100"}));
    }

    // update() compares its two arguments and writes the columns that differ. A change another
    // program made in the meantime survives as long as it lies in a different column.
    void updateWritesOnlyChangedColumns()
    {
        const QString path = freshPath();
        FindStore store(path);
        const Find before = fullFind();
        QVERIFY(store.insert(before));
        {
            // Changes the answer behind the store's back. `before` and `after` both still hold “An
            // answer”, so to update() that column is unchanged and must not be written.
            test::RawDatabase raw(path);
            QVERIFY(raw.exec("UPDATE finds SET answer = 'from elsewhere';"));
        }
        // Three fields are cleared and one gets a new value, so writing NULL is covered as well as
        // writing a word.
        Find after = before;
        after.title = std::nullopt;
        after.related.clear();
        after.embedding = std::nullopt;
        after.status = Find::Status::Archived;
        QVERIFY(store.update(before, after));
        const Find read = store.all().front();
        QCOMPARE(read.answer, std::optional<QString>("from elsewhere"));
        Find expected = after;
        expected.answer = QStringLiteral("from elsewhere");
        QVERIFY(read == expected);
        // Equal arguments count as success, not as a failed update.
        QVERIFY(store.update(after, after)); // nothing to write
    }

    // The row is removed between reading and updating. The update must report this and must not
    // bring the callout back.
    void updateOfAVanishedRowFails()
    {
        FindStore store(freshPath());
        const Find before = simpleFind("gone");
        QVERIFY(store.insert(before));
        QVERIFY(store.remove(before.id));
        Find after = before;
        after.title = QStringLiteral("t");
        QVERIFY(!store.update(before, after));
        QVERIFY(store.all().empty());
    }

    void removeTakesOnlyThatRow()
    {
        FindStore store(freshPath());
        const Find keep = simpleFind("keep");
        const Find drop = simpleFind("drop");
        QVERIFY(store.insert(keep) && store.insert(drop));
        QVERIFY(store.remove(drop.id));
        QVERIFY(store.remove(QUuid::createUuid())); // no such row: nothing to do
        const auto finds = store.all();
        QCOMPARE(finds.size(), size_t(1));
        QCOMPARE(finds.front().id, keep.id);
    }

    // A regular file stands where the path needs a folder, so the database can be neither opened
    // nor created. Constructing the store still works; the failure shows in each operation. all()
    // gives the same empty list as for an empty store, while remove(), which accepts an unknown id
    // on a working store, returns false here.
    void unopenableFileFailsEveryOperation()
    {
        const QString blocker = test::homeDir() + "/not-a-folder";
        test::writeFile(blocker, "x");
        FindStore store(blocker + "/wibbelt.db");
        QVERIFY(!store.insert(simpleFind("lost?")));
        QVERIFY(store.all().empty());
        QVERIFY(!store.remove(QUuid::createUuid()));
    }

    void defaultLocation_data()
    {
        QTest::addColumn<QString>("identifier"); // empty: none
        QTest::addColumn<QString>("name");
        QTest::newRow("release") << locations::releaseBundleIdentifier() << "wibbelt.db";
        // Qt data columns hold a plain QString, so the empty string stands for “none”; the test
        // turns it back into std::nullopt.
        QTest::newRow("no identifier keeps the plain name") << ""
                                                            << "wibbelt.db";
        QTest::newRow("other bundle") << "org.example.Dev"
                                      << "wibbelt-org.example.Dev.db";
    }
    void defaultLocation()
    {
        QFETCH(QString, identifier);
        locations::setBundleIdentifier(identifier.isEmpty() ? std::nullopt : std::optional(identifier));
        const QString url = FindStore::defaultURL();
        // The identifier is global to the process. It is cleared before the checks because a
        // failing one returns at once and would leave it set for the tests that follow.
        locations::setBundleIdentifier(std::nullopt);
        QTEST(QFileInfo(url).fileName(), "name");
        // The folder is compared after the identifier was cleared: another bundle gets its own
        // file name, not its own folder.
        QCOMPARE(QFileInfo(url).absolutePath(), locations::supportDir());
        QVERIFY(QFileInfo(locations::supportDir()).isDir());
    }
};

TAVRIN_TEST(FindStoreTest)
#include "FindStoreTest.moc"
