/*
 * Checks how PrivacyDatabase turns a permission database into a list of grants, using real SQLite
 * files that the sqlite3 tool builds in temporary folders. Three outcomes are kept apart: rows
 * found, a readable table without rows, and no answer at all, which is an empty optional. Grants
 * are checked by index, so the order of the inserts in makeDatabase and the indexes in
 * readsGrantedRows have to change together. Reading must also leave the folder as it was, both
 * beside an existing file and where the file is missing.
 */
#include "Tavrin/Hygiene/PrivacyDatabase.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using Freigaben::Grant;

namespace {

// A permission database made with the sqlite3 tool: granted rows (auth_value 2 and 3), a
// denied one, and rows that test the columns' edge cases.
void makeDatabase(const QString& path)
{
    // sqlite3 creates a missing database file but not the folder above it, and the paths used here
    // have such a folder.
    QDir().mkpath(QFileInfo(path).path());
    // Six rows go in and four are expected back: the one with auth_value 0 and the one whose
    // service is NULL drop out. The last row carries client_type 2, the first ones 0 and 1.
    const QByteArray script =
        "CREATE TABLE access (service TEXT, client TEXT, client_type INTEGER, auth_value INTEGER, "
        "last_modified INTEGER, indirect_object_identifier TEXT);\n"
        "INSERT INTO access VALUES ('kTCCServiceCamera', 'org.a', 0, 2, 1700000000, 'UNUSED');\n"
        "INSERT INTO access VALUES ('kTCCServiceAppleEvents', 'org.a', 0, 3, 0, 'org.b');\n"
        "INSERT INTO access VALUES ('kTCCServiceScreenCapture', '/opt/tool', 1, 2, -5, '');\n"
        "INSERT INTO access VALUES ('kTCCServiceMicrophone', 'org.denied', 0, 0, 1700000000, NULL);\n"
        "INSERT INTO access VALUES (NULL, 'org.c', 0, 2, 1, NULL);\n"
        "INSERT INTO access VALUES ('kTCCServicePhotos', 'org.c', 2, 2, 1, NULL);\n";
    test::run(QStringLiteral("sqlite3"), {path, QString::fromUtf8(script)});
}

} // namespace

class PrivacyDatabaseTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A folder whose name holds "?", "#" and "%" is read like any other: the path is encoded
    // where it goes into the database's address, so none of them ends or changes it.
    void readsGrantedRows_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("Support");
        // Put into the address as it stands, this name would start the query at "?" and the
        // fragment at "#", and bring its own mode=rw.
        QTest::newRow("question mark and hash") << QStringLiteral("Support?mode=rw#x");
        // "%41" is a valid escape for "A", so a path that is not encoded would lead to a folder of
        // another name.
        QTest::newRow("percent and blank") << QStringLiteral("100% Support %41");
    }
    void readsGrantedRows()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(folder + QStringLiteral("/TCC.db"));
        makeDatabase(path);
        const std::optional<std::vector<Grant>> grants = PrivacyDatabase::read(path, true);
        QVERIFY(grants);
        QCOMPARE(grants->size(), std::size_t(4));
        const Grant& cameraGrant = (*grants)[0];
        QCOMPARE(cameraGrant.service, QStringLiteral("kTCCServiceCamera"));
        QCOMPARE(cameraGrant.granted, std::optional(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));
        // The stored word UNUSED reads as no target, and so does the empty string in the third
        // row.
        QCOMPARE(cameraGrant.target, std::optional<QString>());
        QVERIFY(cameraGrant.system);
        // The id joins service, client and target with bars; without a target the last bar stays.
        QCOMPARE(cameraGrant.id(), QStringLiteral("kTCCServiceCamera|org.a|"));
        QCOMPARE((*grants)[1].target, std::optional(QStringLiteral("org.b")));
        // A last_modified of 0 gives no date rather than 1970, and the third row's -5 is treated
        // alike.
        QCOMPARE((*grants)[1].granted, std::optional<QDateTime>());
        QVERIFY((*grants)[2].isPath);
        QCOMPARE((*grants)[2].granted, std::optional<QDateTime>());
        QCOMPARE((*grants)[2].target, std::optional<QString>());
        QVERIFY(!(*grants)[3].isPath); // client type 2 names an app by its id
        // Nothing was created or changed beside the file.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("TCC.db")});
    }

    void emptyDatabaseIsAnAnswer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TCC.db"));
        test::run(QStringLiteral("sqlite3"),
                  {path,
                   QStringLiteral("CREATE TABLE access (service TEXT, client TEXT, client_type INTEGER, "
                                  "auth_value INTEGER, last_modified INTEGER, "
                                  "indirect_object_identifier TEXT);")});
        const std::optional<std::vector<Grant>> grants = PrivacyDatabase::read(path, false);
        // The optional has to hold a value here: an empty list says that nothing is granted, an
        // empty optional that nothing could be read.
        QVERIFY(grants);
        QVERIFY(grants->empty());
    }

    void unreadableGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content means no file: the test writes one only when there is something to put in
        // it.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("plain text, not SQLite\n");
    }
    void unreadableGivesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TCC.db"));
        if (!content.isEmpty())
            test::writeFile(path, content);
        QCOMPARE(PrivacyDatabase::read(path, false), std::optional<std::vector<Grant>>());
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty()); // a missing file is not created
    }

    void uriEncodesThePath()
    {
        // Slashes stay, while blank, "?", "#" and "%" become %20, %3F, %23 and %25. The one bare
        // "?" left starts the query.
        QCOMPARE(PrivacyDatabase::uri(QStringLiteral("/a b/c?d#e%f"), "mode=ro"),
                 QByteArray("file:/a%20b/c%3Fd%23e%25f?mode=ro"));
    }
};

TAVRIN_TEST(PrivacyDatabaseTest)
#include "PrivacyDatabaseTest.moc"
