/*
 * Checks the server's side of the callout file: listing, inserting, taking and closing rows, and
 * its answer to a file that is absent, damaged or of an older layout. Most tests start from a
 * fresh file prepared by FindStore, add rows over a raw SQLite connection and call ZurufDB. Stored
 * values are often read back raw or through FindStore, so that ZurufDB is not judged by its own
 * reading alone. The tests for older layouts build their table by hand, because FindStore would
 * migrate it.
 */
#include "portfolio-library/Callouts/ZurufDB.h"
#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/portfolio-library/Callouts/RawDatabase.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QString alpha = QStringLiteral("/Users/fenno/Projects/alpha");

// A database as the application leaves it: table created and migrated.
ZurufDB applicationDatabase()
{
    // Numbers the files, so each call gets its own and no rows carry over between tests or between
    // the data rows of one test.
    static int counter = 0;
    locations::ensureDir(locations::supportDir());
    const QString path = locations::supportDir() + QStringLiteral("/server-%1.db").arg(++counter);
    // Called for its side effect: reading the list opens the file and creates the table. The
    // temporary store is gone at the end of the statement, before ZurufDB gets the path.
    FindStore(path).all();
    return ZurufDB{path};
}

// Writes a row past ZurufDB, so a test can set up states its insert would not produce, such as an
// archived row or a chosen capture time. It returns void because QVERIFY leaves a function by a
// plain return.
void addRow(const ZurufDB& db, const QString& id, qint64 captured, const QString& status = "new",
            const QString& kind = "text", const QString& ztype = {}, const QString& project = {})
{
    test::RawDatabase raw(db.path);
    // An empty argument becomes SQL NULL rather than an empty string, so that the row counts as
    // having no type or no project.
    const auto text = [](const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + v + "'"; };
    // The id fills %1 in both places, so the raw text of row A1 is 'raw A1'. The last call of arg
    // fills %3 to %6 in one pass.
    QVERIFY(raw.exec(QStringLiteral("INSERT INTO finds (id, captured_at, source, raw_value, kind, status, ztype, "
                                    "project) VALUES ('%1', %2, 'mac', 'raw %1', '%3', '%4', %5, %6);")
                         .arg(id)
                         .arg(captured)
                         .arg(kind, status, text(ztype), text(project))));
}

} // namespace

class ZurufDBTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An absent file reads as an empty list, not as an error, while both writes report failure.
    // The file is looked for last, so that a call of any of the three kinds that created it would
    // be noticed.
    void missingFileIsNeverCreated()
    {
        const ZurufDB db{test::homeDir() + "/nowhere/wibbelt.db"};
        QVERIFY(db.open(std::nullopt)->empty());
        QVERIFY(!db.insert("text", "idee", std::nullopt, "claude"));
        QVERIFY(!db.update("X", QStringLiteral("Codex"), true, std::nullopt));
        QVERIFY(!QFileInfo::exists(db.path));
    }

    // A file that is there and cannot be read is no empty list, and is left as it is.
    void anUnreadableFileIsAFailureNotAnEmptyList_data()
    {
        // The cases fail at different depths: damaged pages leave the schema on the first page
        // readable, garbage replaces the whole file, and the link exists while its target does
        // not.
        QTest::addColumn<QString>("kind");
        QTest::newRow("damaged pages") << "damaged";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("a link that leads nowhere") << "link";
    }
    void anUnreadableFileIsAFailureNotAnEmptyList()
    {
        QFETCH(QString, kind);
        ZurufDB db = applicationDatabase();
        // Puts a real row in the file first, so an empty list would be a wrong answer and not just
        // a missing error.
        addRow(db, "A1", 1000);
        QByteArray before;
        if (kind == u"damaged") {
            before = test::damagePages(db.path);
        } else if (kind == u"garbage") {
            // The file object ends with this block, which flushes and closes it before ZurufDB
            // opens the same path.
            QFile file(db.path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            before = QByteArray(8192, '\x5a');
            file.write(before);
        } else {
            // Only the path in db moves on to the link; that is why db is not const here. Unlike
            // the absent file in missingFileIsNeverCreated, a dangling link must be reported as a
            // failure.
            db.path += QStringLiteral(".link");
            QVERIFY(QFile::link(test::homeDir() + QStringLiteral("/nowhere/wibbelt.db"), db.path));
        }
        // damagePages returns no bytes when its own setup fails, so this stops a run that damaged
        // nothing. The link case has no bytes to remember.
        QVERIFY(kind == u"link" || !before.isEmpty());
        // Both forms of the listing are tried, the inbox and one project, and each must give an
        // error with a text.
        for (const std::optional<QString>& project : {std::optional<QString>(), std::optional(alpha)}) {
            const auto rows = db.open(project);
            QVERIFY2(!rows, rows ? "listed" : "");
            QVERIFY(!rows.error().isEmpty());
        }
        // Compares byte for byte, so an attempt to repair or recreate the file would show. Behind
        // the link there is no file to compare.
        if (kind != u"link") {
            QFile file(db.path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
    }

    void insertWritesTheAgreedRow()
    {
        const ZurufDB db = applicationDatabase();
        // The two leading line breaks tell title and text apart: the title is the first line with
        // content, while text and raw value keep the whole input, breaks included.
        const auto id = db.insert("\n\nFix the login\nmore detail", "problem", alpha, "codex");
        QVERIFY(id);
        // 32 hex digits and 4 hyphens make 36, so the id has no braces; it must also be upper
        // case, the form test::storedId describes.
        QCOMPARE(id->size(), 36);
        QCOMPARE(*id, id->toUpper());
        const auto rows = *db.open(alpha);
        QCOMPARE(rows.size(), size_t(1));
        const ZurufDB::Row& row = rows.front();
        QCOMPARE(row.id, *id);
        QCOMPARE(row.title, std::optional<QString>("Fix the login"));
        QCOMPARE(row.text, std::optional<QString>("\n\nFix the login\nmore detail"));
        QCOMPARE(row.raw, *row.text);
        // A row inserted here starts as reviewed, not as new.
        QCOMPARE(row.status, QStringLiteral("reviewed"));
        QCOMPARE(row.kind, QStringLiteral("text"));
        QCOMPARE(row.type, std::optional<QString>("problem"));
        QCOMPARE(row.source, std::optional<QString>("codex"));
        // The server takes the time itself, so the check allows a few seconds instead of an exact
        // value.
        QVERIFY(qAbs(row.capturedAt.secsTo(QDateTime::currentDateTimeUtc())) < 5);
        // The listing's rows are not used for the assignment; it is read from the column directly,
        // then once more below as the application's enum.
        test::RawDatabase raw(db.path);
        QCOMPARE(raw.value("SELECT assigned_by FROM finds;"), QStringLiteral("du"));

        // Read by the application as a whole record.
        const Find find = FindStore(db.path).all().front();
        QCOMPARE(find.assignedBy, Find::Assignment::Du);
        QCOMPARE(find.type, ZurufType::Problem);
        QCOMPARE(find.status, Find::Status::Reviewed);
    }

    void inboxInsertHasNoProjectAndNoAssignment()
    {
        const ZurufDB db = applicationDatabase();
        QVERIFY(db.insert("idea", "idee", std::nullopt, "claude"));
        test::RawDatabase raw(db.path);
        // Joining anything with NULL gives NULL in SQL, so without COALESCE one empty column would
        // be enough to pass. This way both must be NULL to read NULLNULL.
        QCOMPARE(raw.value("SELECT COALESCE(project, 'NULL') || COALESCE(assigned_by, 'NULL') FROM finds;"),
                 QStringLiteral("NULLNULL"));
        QCOMPARE(db.open(std::nullopt)->size(), size_t(1));
    }

    // The table has project and area but still lacks ztype, among others. The insert must fail as
    // a whole: no row is left behind, and the server does not add the missing column itself.
    void tableMissingAColumnRefusesInserts()
    {
        const QString path = locations::supportDir() + "/old.db";
        {
            test::RawDatabase raw(path);
            QVERIFY(raw.exec(test::oldFindsTable));
            QVERIFY(raw.exec("ALTER TABLE finds ADD COLUMN project TEXT; ALTER TABLE finds ADD COLUMN area TEXT;"));
        }
        const ZurufDB db{path};
        QVERIFY(!db.insert("text", "idee", std::nullopt, "claude"));
        test::RawDatabase raw(path);
        QCOMPARE(raw.value("SELECT count(*) FROM finds;"), QStringLiteral("0"));
        QVERIFY(!raw.columnNames().contains("ztype"));
    }

    // taken_by is the one later column left out here. Listing has to work without it and show no
    // taker; the first update that names a taker adds it. Compare
    // tableMissingAColumnRefusesInserts, where the table stays as it was.
    void tableWithoutTakerListsAndGainsItOnTaking()
    {
        const QString path = locations::supportDir() + "/no-taker.db";
        {
            test::RawDatabase raw(path);
            QVERIFY(raw.exec(test::oldFindsTable));
            for (const char* column : {"project", "area", "assigned_by", "ztype", "clean_text", "answer"})
                QVERIFY(raw.exec(QStringLiteral("ALTER TABLE finds ADD COLUMN %1 TEXT;").arg(QLatin1String(column))));
        }
        const ZurufDB db{path};
        addRow(db, "ABCDEF00-0000-0000-0000-000000000001", 10, "new", "text", "frage");
        const auto rows = *db.open(std::nullopt);
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(!rows.front().takenBy);
        // The row was stored with an upper-case id and is looked up in lower case, so the match
        // must not depend on case.
        QVERIFY(db.update("abcdef00-0000-0000-0000-000000000001", QStringLiteral("Claude Code"), false, std::nullopt));
        QCOMPARE(db.open(std::nullopt)->front().takenBy, std::optional<QString>("Claude Code"));
    }

    // Two spellings of nothing are in use. For stored values "NULL" stands for SQL NULL, which is
    // also what RawDatabase::value returns for it; for the arguments taker and note an empty
    // string means not given.
    void updates_data()
    {
        QTest::addColumn<QString>("startAnswer"); // "NULL" for none
        QTest::addColumn<QString>("startTaker");
        QTest::addColumn<QString>("startStatus");
        QTest::addColumn<QString>("taker");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("takenBy");
        QTest::addColumn<QString>("status");
        QTest::newRow("done without note") << "NULL"
                                           << "NULL"
                                           << "new"
                                           << "" << true << "" << true << "NULL"
                                           << "NULL"
                                           << "used";
        // The note joins the old answer after an empty line. Its trailing blank goes but its
        // leading ones stay, as they now stand inside the text; in the next row, where the note is
        // alone, both ends are trimmed.
        QTest::newRow("note after an answer") << "first"
                                              << "NULL"
                                              << "reviewed"
                                              << "" << true << "  second " << true << "first\n\n  second"
                                              << "NULL"
                                              << "used";
        QTest::newRow("note alone, ends trimmed") << "NULL"
                                                  << "NULL"
                                                  << "new"
                                                  << "" << false << " note " << true << "note"
                                                  << "NULL"
                                                  << "new";
        // The new taker overwrites the old one, and with done false the status stays as it was.
        QTest::newRow("taker replaced") << "NULL"
                                        << "Codex"
                                        << "new"
                                        << "Claude Code" << false << "" << true << "NULL"
                                        << "Claude Code"
                                        << "new";
        // A closed row refuses everything at once: taker, done and note are all given, the result
        // is false and no column changes.
        QTest::newRow("closed row untouched") << "a"
                                              << "NULL"
                                              << "used"
                                              << "Codex" << true << "n" << false << "a"
                                              << "NULL"
                                              << "used";
        // With no taker, no note and done false there is nothing to write, and that counts as
        // false too.
        QTest::newRow("nothing asked") << "NULL"
                                       << "NULL"
                                       << "new"
                                       << "" << false << "" << false << "NULL"
                                       << "NULL"
                                       << "new";
    }
    void updates()
    {
        QFETCH(QString, startAnswer);
        QFETCH(QString, startTaker);
        QFETCH(QString, startStatus);
        QFETCH(QString, taker);
        QFETCH(bool, done);
        QFETCH(QString, note);
        const ZurufDB db = applicationDatabase();
        const QString id = QStringLiteral("0A0B0C0D-0000-4000-8000-00000000000F");
        addRow(db, id, 1, startStatus);
        {
            test::RawDatabase raw(db.path);
            const auto sqlText = [](const QString& v) { return v == "NULL" ? v : "'" + v + "'"; };
            // Needs no WHERE, since the fresh database holds only the row just added.
            QVERIFY(raw.exec(QStringLiteral("UPDATE finds SET answer = %1, taken_by = %2;")
                                 .arg(sqlText(startAnswer), sqlText(startTaker))));
        }
        const auto optional = [](const QString& v) { return v.isEmpty() ? std::nullopt : std::optional(v); };
        QTEST(db.update(id.toLower(), optional(taker), done, optional(note)), "result");
        test::RawDatabase raw(db.path);
        QTEST(raw.value("SELECT answer FROM finds;"), "answer");
        QTEST(raw.value("SELECT taken_by FROM finds;"), "takenBy");
        QTEST(raw.value("SELECT status FROM finds;"), "status");
    }

    void titles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString seventy(70, QLatin1Char('a'));
        // The limit is 70 and applies to the first line only; "rest" neither counts nor causes an
        // ellipsis.
        QTest::newRow("70 kept whole") << seventy + "\nrest" << seventy;
        // The ellipsis counts towards the limit: 69 letters and the sign make 70 again.
        QTest::newRow("71 cut to 69 and an ellipsis") << seventy + "b" << QString(69, QLatin1Char('a')) + "…";
        QTest::newRow("leading empty lines") << "\r\n\nfirst\nsecond"
                                             << "first";
        // One thumb with its skin tone is two code points, or four QChars, but one grapheme. 70 of
        // them have a size() of 280, so counting QChars would cut a title that must stay whole, or
        // split a thumb in the middle.
        const auto thumbs = [](int count) { return QStringLiteral("👍🏽").repeated(count); };
        QTest::newRow("70 graphemes kept whole") << thumbs(70) << thumbs(70);
        QTest::newRow("71 graphemes cut") << thumbs(71) << thumbs(69) + "…";
        // With no line that has content, the text itself comes back unchanged.
        QTest::newRow("only line breaks") << "\n\n"
                                          << "\n\n";
    }
    void titles()
    {
        QFETCH(QString, text);
        QTEST(ZurufDB::titleFor(text), "title");
    }

    void listingFiltersAndLimits()
    {
        const ZurufDB db = applicationDatabase();
        // Of the rows without a project only 3 belongs in the inbox: 1 is a link by type, 2 an
        // untyped url and 4 archived. Rows 5 and 6 are of the same sort as 1 and 2 but have a
        // project, and its list shows them.
        addRow(db, "00000000-0000-4000-8000-000000000001", 1, "new", "text", "link");
        addRow(db, "00000000-0000-4000-8000-000000000002", 2, "new", "url");
        addRow(db, "00000000-0000-4000-8000-000000000003", 3, "new", "url", "frage");
        addRow(db, "00000000-0000-4000-8000-000000000004", 4, "archived", "text");
        addRow(db, "00000000-0000-4000-8000-000000000005", 5, "new", "text", "link", alpha);
        addRow(db, "00000000-0000-4000-8000-000000000006", 6, "reviewed", "url", {}, alpha);
        QStringList inbox;
        // Kept in a named vector because the loop would otherwise run over a list inside a
        // temporary that is already destroyed.
        const std::vector<ZurufDB::Row> inboxRows = *db.open(std::nullopt);
        for (const auto& row : inboxRows)
            inbox << row.id.right(1);
        QCOMPARE(inbox, QStringList({"3"}));
        QStringList project;
        const std::vector<ZurufDB::Row> projectRows = *db.open(alpha);
        for (const auto& row : projectRows)
            project << row.id.right(1);
        // Newest first: row 6 was captured after row 5.
        QCOMPARE(project, QStringList({"6", "5"}));
    }

    void atMostTheHundredNewest()
    {
        const ZurufDB db = applicationDatabase();
        test::RawDatabase raw(db.path);
        QVERIFY(raw.exec("BEGIN;"));
        // The number serves as capture time and, padded to twelve digits, as the last group of the
        // id, so each row is unique and its age is known.
        for (int i = 1; i <= 105; ++i)
            QVERIFY(raw.exec(QStringLiteral("INSERT INTO finds (id, captured_at, source, raw_value, kind, project) "
                                            "VALUES ('00000000-0000-4000-8000-%1', %2, 'mac', 'r', 'text', '%3');")
                                 .arg(i, 12, 10, QLatin1Char('0'))
                                 .arg(i)
                                 .arg(alpha)));
        // Another connection sees the rows only once they are committed, so this has to come
        // before the listing.
        QVERIFY(raw.exec("COMMIT;"));
        const auto rows = *db.open(alpha);
        QCOMPARE(rows.size(), size_t(100));
        QCOMPARE(rows.front().capturedAt.toSecsSinceEpoch(), 105);
        // Of 105 rows the 100 newest remain, 105 down to 6; the oldest five, 1 to 5, are dropped.
        QCOMPARE(rows.back().capturedAt.toSecsSinceEpoch(), 6);
    }

    void defaultPathPerDomain()
    {
        // The release identifier gets the plain file name; another domain is written into the
        // name, which keeps its data in a file of its own.
        QCOMPARE(ZurufDB::defaultPath(locations::releaseBundleIdentifier()), locations::supportDir() + "/wibbelt.db");
        QCOMPARE(ZurufDB::defaultPath("org.example.Dev"), locations::supportDir() + "/wibbelt-org.example.Dev.db");
    }
};

TAVRIN_TEST(ZurufDBTest)
#include "ZurufDBTest.moc"
