/*
 * Checks how mail header caches are stored as one JSON file per account key and read back. The
 * helpers build a cache with two fixed rows, and one of them damages a single JSON member so that
 * a bad file can be planted beside a good one. Data goes out through write() and comes back
 * through load(), all() and forAgents(), which narrow in steps: one file, the readable files, the
 * readable files with agents switched on. Tests that write files take a new folder per run, so
 * they do not see each other's files.
 */
#include "portfolio-library/MailHeaderCache.h"
#include "common/Locations.h"
#include "portfolio-library/DefaultDomain.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// QFile::permissions also reports separate bits for the current user, such as ReadUser. Masking
// with these nine leaves owner, group and other, so the result can be compared exactly.
constexpr auto unixBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Gives a new path per call, for example headers-1/mail-headers, but creates nothing: the first
// write has to make the folder. The numbered parent is unique as well, so a test can check that
// nothing landed one level up.
QString freshFolder()
{
    static int counter = 0;
    return test::homeDir() + QStringLiteral("/headers-%1/mail-headers").arg(++counter);
}

// The defaults give an unread notice that is neither money mail nor the user's own; a test passes
// just the values its case depends on.
MailHeaderCache::Row row(const QString& konto, qint64 uid, const QString& topf = "hinweis", bool geld = false,
                         bool eigene = false)
{
    return {konto,  uid,         "anna@example.org",
            "Anna", "Invoice 7", QDateTime(QDate(2025, 6, 1), QTime(9, 30), QTimeZone::utc()),
            true,   topf,        geld,
            eigene, false,       "t-1"};
}

// Two rows with uids 41 and 42, so that losing a row or damaging one of two can be noticed.
MailHeaderCache cache(const QString& konto, const QString& address, bool agents = true)
{
    return {konto,
            address,
            QDateTime(QDate(2025, 6, 2), QTime(8, 0), QTimeZone::utc()),
            agents,
            {row(konto, 41), row(konto, 42, "antwort")}};
}

// One stored file as JSON, with one member of the first row changed or removed.
QByteArray fileWith(const std::function<void(QJsonObject& cache, QJsonObject& firstRow)>& change)
{
    QJsonObject object = cache("0b1c", "b@example.org").toJson();
    QJsonArray rows = object.value("rows").toArray();
    QJsonObject first = rows.at(0).toObject();
    // Qt's JSON containers are values, so the changed row must be put back into the array and the
    // array into the object. The rows go in after the change, so a callback that edited "rows"
    // through its first argument would be overwritten.
    change(object, first);
    rows.replace(0, first);
    object.insert("rows", rows);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class MailHeaderCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeThenReadBack()
    {
        const QString folder = freshFolder();
        const MailHeaderCache written = cache("a1b2", "fenno@example.org");
        written.write(folder);
        const QString file = folder + "/a1b2.json";
        const auto read = MailHeaderCache::load(file);
        QVERIFY(read);
        QVERIFY(*read == written);
        // Mode 0600 for the file and 0700 for the folder: the headers stay readable by the owner
        // alone.
        QCOMPARE(QFile::permissions(file) & unixBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFile::permissions(folder) & unixBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray bytes = test::readFile(file);
        // The file is one line of compact JSON, with dates in UTC, whole seconds and a closing Z.
        // The fractional date further down is refused on reading.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(bytes.contains("\"datum\":\"2025-06-01T09:30:00Z\""));
        // QDir::Hidden is needed to notice a leftover temporary file, because those names start
        // with a dot.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"a1b2.json"}));
    }

    void rewriteReplacesTheFile()
    {
        const QString folder = freshFolder();
        MailHeaderCache first = cache("a1b2", "fenno@example.org");
        first.write(folder);
        // The second write carries one row instead of two. A result of two would mean that the old
        // content survived.
        first.rows.pop_back();
        first.write(folder);
        QCOMPARE(MailHeaderCache::load(folder + "/a1b2.json")->rows.size(), size_t(1));
    }

    // The key becomes a file name, so it must not steer the path. "a/b2", "A1B2" and ".a1b" have
    // the same length as the valid "a1b2", so a length check alone would let them through.
    void unsafeKeysAreRefused_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::newRow("parent folder") << "../a1b2";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash") << "a/b2";
        QTest::newRow("absolute") << "/tmp/x";
        QTest::newRow("empty") << "";
        QTest::newRow("upper case") << "A1B2";
        QTest::newRow("too long") << "a1b2c";
        QTest::newRow("hidden") << ".a1b";
    }
    void unsafeKeysAreRefused()
    {
        QFETCH(QString, konto);
        const QString folder = freshFolder();
        QVERIFY(!MailHeaderCache::url(konto, folder));
        // url() reports a bad key by returning nothing, while write() throws. The two listings
        // then show that no file was left, neither in the folder nor in its parent, where
        // "../a1b2" would have ended up.
        QVERIFY_THROWS_EXCEPTION(MailHeaderCacheError, cache(konto, "x@example.org").write(folder));
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(QFileInfo(folder).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // A file outside the folder that such a key would name stays.
        const QString outside = QFileInfo(folder).path() + "/a1b2.json";
        test::writeFile(outside, "{}");
        // remove() ignores a bad key instead of throwing, and the file next to the folder
        // survives.
        MailHeaderCache::remove("../a1b2", folder);
        QVERIFY(QFileInfo::exists(outside));
    }

    void removeDeletesTheAccountsFile()
    {
        const QString folder = freshFolder();
        cache("a1b2", "a@example.org").write(folder);
        cache("c3d4", "c@example.org").write(folder);
        MailHeaderCache::remove("a1b2", folder);
        MailHeaderCache::remove("ffff", folder); // no such file: ignored
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"c3d4.json"}));
    }

    // `readable` is what load() should report; `forAgents` is whether the file also counts as
    // opened to agents. The unchanged "valid" row proves that the other cases fail because of
    // their one edit.
    void unreadableFilesAreLeftOut_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("forAgents");
        QTest::newRow("valid") << fileWith([](QJsonObject&, QJsonObject&) {}) << true << true;
        // One bad row discards the whole file, although the second row is still intact.
        QTest::newRow("row without thread")
            << fileWith([](QJsonObject&, QJsonObject& first) { first.remove("thread"); }) << false << false;
        QTest::newRow("uid as text") << fileWith([](QJsonObject&, QJsonObject& first) { first.insert("uid", "41"); })
                                     << false << false;
        QTest::newRow("fractional date") << fileWith([](QJsonObject&, QJsonObject& first) {
            first.insert("datum", "2025-06-01T09:30:00.5Z");
        }) << false << false;
        // A missing or mistyped switch does not make the file unreadable. It reads as "not
        // allowed", so agents get access only through a real JSON true.
        QTest::newRow("no agentsAllowed")
            << fileWith([](QJsonObject& c, QJsonObject&) { c.remove("agentsAllowed"); }) << true << false;
        QTest::newRow("agentsAllowed as text")
            << fileWith([](QJsonObject& c, QJsonObject&) { c.insert("agentsAllowed", "yes"); }) << true << false;
        QTest::newRow("address missing") << fileWith([](QJsonObject& c, QJsonObject&) { c.remove("address"); }) << false
                                         << false;
        QTest::newRow("not JSON") << QByteArray("{\"konto\":") << false << false;
    }
    void unreadableFilesAreLeftOut()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        const QString folder = freshFolder();
        // This good file is there in each case, so the expected total is 2 or 1 and a bad
        // neighbour must not hide it.
        cache("a1b2", "z@example.org").write(folder);
        test::writeFile(folder + "/0b1c.json", content);
        // Same content under a temporary name. In the "valid" case it would raise the total to 3
        // if all() looked at it.
        test::writeFile(folder + "/.0b1c-1234.tmp", content);
        QCOMPARE(bool(MailHeaderCache::load(folder + "/0b1c.json")), readable);
        QCOMPARE(int(MailHeaderCache::all(folder).size()), readable ? 2 : 1);
        QTEST(MailHeaderCache::forAgents(folder).size() == 2, "forAgents");
    }

    // Entries that no one can open, root included (CI runs as root, so no permission bits).
    void entryThatCannotBeOpenedIsLeftOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder in place of the file") << "folder";
        QTest::newRow("link that points at itself") << "loop";
    }
    void entryThatCannotBeOpenedIsLeftOut()
    {
        QFETCH(QString, kind);
        const QString folder = freshFolder();
        cache("a1b2", "a@example.org").write(folder);
        const QString path = folder + "/c3d4.json";
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QFile::link(path, path));
        // Confirms the setup first: if the entry could be opened, the checks below would prove
        // nothing.
        QVERIFY(!QFile(path).open(QIODevice::ReadOnly));
        QVERIFY(!MailHeaderCache::load(path));
        QCOMPARE(MailHeaderCache::all(folder).size(), size_t(1));
        QCOMPARE(MailHeaderCache::all(folder).front().address, QStringLiteral("a@example.org"));
    }

    void missingFolderReadsAsNoCaches() { QVERIFY(MailHeaderCache::all(freshFolder()).empty()); }

    void allSortsByAddress()
    {
        const QString folder = freshFolder();
        // Keys and addresses run in different orders: by file name zeta would come first, by
        // address alpha does. Alpha is switched off for agents, so their list starts with mid.
        cache("0001", "zeta@example.org").write(folder);
        cache("0002", "alpha@example.org", false).write(folder);
        cache("0003", "mid@example.org").write(folder);
        QStringList addresses;
        for (const auto& c : MailHeaderCache::all(folder))
            addresses << c.address;
        QCOMPARE(addresses, QStringList({"alpha@example.org", "mid@example.org", "zeta@example.org"}));
        QCOMPARE(MailHeaderCache::forAgents(folder).front().address, QStringLiteral("mid@example.org"));
    }

    // Money mail from others has its own group whatever its bucket. The user's own money mail
    // falls back to the bucket, and a bucket name that is not known becomes a notice instead of an
    // error.
    void groups_data()
    {
        QTest::addColumn<QString>("topf");
        QTest::addColumn<bool>("geld");
        QTest::addColumn<bool>("eigene");
        QTest::addColumn<QString>("gruppe");
        QTest::newRow("money beats the bucket") << "weg" << true << false << "money and deadlines";
        QTest::newRow("own money mail goes by bucket") << "weg" << true << true << "can go";
        QTest::newRow("antwort") << "antwort" << false << false << "reply needed";
        QTest::newRow("erledigt") << "erledigt" << false << false << "answered";
        QTest::newRow("hinweis") << "hinweis" << false << false << "notice";
        QTest::newRow("unknown bucket") << "später" << false << false << "notice";
    }
    void groups()
    {
        QFETCH(QString, topf);
        QFETCH(bool, geld);
        QFETCH(bool, eigene);
        QTEST(row("a1b2", 1, topf, geld, eigene).gruppe(), "gruppe");
    }

    // The default domain uses the plain folder name; another domain is appended to it, which keeps
    // their caches apart.
    void folderPerDomain()
    {
        QCOMPARE(MailHeaderCache::directory(defaultDomain()), locations::supportDir() + "/mail-headers");
        QCOMPARE(MailHeaderCache::directory("unbundled"), locations::supportDir() + "/mail-headers-unbundled");
    }
};

TAVRIN_TEST(MailHeaderCacheTest)
#include "MailHeaderCacheTest.moc"
