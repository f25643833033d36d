/*
 * Checks where the kit's records end up: ordinary keys as one JSON file each, secret keys in a
 * credential store, and everything in memory when the folder cannot be made. Most tests open a
 * FileStorage on a fresh temporary folder with an in-memory credential store, act through the
 * storage, and then look at the folder and the credentials directly, so a record in the wrong
 * place is noticed. The last class repeats the secret part against a real Secret Service, which
 * has to be started before its tests and stopped after them.
 */
#include "QuillonKit/Storage/FileStorage.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "QuillonKit/Storage/KitStorageError.h"
#include "QuillonKit/Storage/KitStorageOpening.h"
#include "QuillonKit/Storage/SecretServiceCredentials.h"
#include "tests/QuillonKit/MemoryCredentials.h"
#include "tests/support/SecretServiceSession.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

// Hidden files are listed too, so a leftover whose name starts with a dot cannot go unnoticed.
// Sorting by name lets the result be compared with a fixed list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class KitStorageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with each storage made by storage(), so a test can read or refuse credentials behind
    // the storage's back.
    std::shared_ptr<test::MemoryCredentials> m_credentials;

    // Opens a new storage on the same folder and credentials at each call. Opening it creates the
    // folder, so tests that place files there by hand call this first.
    FileStorage storage() { return FileStorage(m_dir->path() + "/QuillonKit", m_credentials); }
    QString folder() const { return m_dir->path() + "/QuillonKit"; }
    // The two kinds of secret record: the bearer token and the invite code.
    static void secretKeyRows()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("token") << "auth.proj.TESTER";
        QTest::newRow("invite code") << "saved_code.proj";
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no row sees the files or
    // credentials of another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_credentials = std::make_shared<test::MemoryCredentials>();
    }

    // Letters, digits and combining marks of any script stay, as do dots, hyphens and underscores.
    // Any other character becomes an underscore, so different keys can share one file, as "a/b"
    // and "a b" do.
    void keysBecomeFileNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "outbox"
                               << "outbox.json";
        QTest::newRow("composed") << "phone.proj-42.TESTER-7"
                                  << "phone.proj-42.TESTER-7.json";
        QTest::newRow("slash") << "a/b"
                               << "a_b.json";
        QTest::newRow("space") << "a b"
                               << "a_b.json";
        QTest::newRow("colon") << "a:b"
                               << "a_b.json";
        QTest::newRow("umlaut and sharp s") << QString::fromUtf8("grüße") << QString::fromUtf8("grüße.json");
        QTest::newRow("combining mark once") << QString::fromUtf8("e\xcc\x81x") << QString::fromUtf8("e\xcc\x81x.json");
        QTest::newRow("arabic digit and greek")
            << QString::fromUtf8("\xd9\xa3\xce\xb1") << QString::fromUtf8("\xd9\xa3\xce\xb1.json");
        // Both four-byte sequences together give a single underscore, so the replacement goes by
        // visible characters, not by bytes, UTF-16 units or code points.
        QTest::newRow("emoji is one character") << QString::fromUtf8("a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"
                                                                     "b")
                                                << "a_b.json";
        // The dots may stay because the slash does not: without a separator the name cannot lead
        // out of the folder.
        QTest::newRow("dots and parent") << "../x"
                                         << ".._x.json";
        // Neighbouring replaced characters are not merged; two of them give two underscores.
        QTest::newRow("newline and backslash") << "a\n\\b"
                                               << "a__b.json";
        QTest::newRow("empty") << ""
                               << ".json";
    }
    void keysBecomeFileNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(FileStorage::fileName(key), name);
    }

    void neverWrittenKeyIsAbsentAndRemovable()
    {
        FileStorage store = storage();
        QVERIFY(QFileInfo(folder()).isDir());
        QVERIFY(!store.getData("device_id"));
        QVERIFY(!store.getJSON<QString>("device_id"));
        // Removing a key that was never written must neither throw nor leave a file.
        store.removeData("device_id");
        QVERIFY(filesIn(folder()).isEmpty());
    }

    void recordsRoundTripOneFilePerKeyOwnerOnly()
    {
        FileStorage store = storage();
        store.setData("{\"a\":1}", "outbox");
        store.setData("[]", "a/b");
        QCOMPARE(filesIn(folder()), QStringList({"a_b.json", "outbox.json"}));
        QCOMPARE(test::readFile(folder() + "/outbox.json"), QByteArray("{\"a\":1}"));
        // a b addresses the same file as a/b.
        QCOMPARE(store.getData("a b"), std::optional<QByteArray>("[]"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder() + "/outbox.json").constData(), &info), 0);
        // The mask drops the file type bits that stat also reports in st_mode. What remains must
        // let the owner read and write and nobody else do anything.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        // A second write replaces the whole record; nothing of the longer old text may remain.
        store.setData("{}", "outbox");
        QCOMPARE(store.getData("outbox"), std::optional<QByteArray>("{}"));
        store.removeData("outbox");
        QVERIFY(!store.getData("outbox"));
        QCOMPARE(filesIn(folder()), QStringList({"a_b.json"}));
    }

    void textIsStoredAsBareJsonString()
    {
        FileStorage store = storage();
        store.setJSON(QString("say \"hi\"\n"), "last_submission_at");
        // The file holds the quotes and escapes of JSON, so a text record can be read by the same
        // decoder as an object.
        QCOMPARE(test::readFile(folder() + "/last_submission_at.json"), QByteArray("\"say \\\"hi\\\"\\n\""));
        QCOMPARE(store.getJSON<QString>("last_submission_at"), std::optional<QString>("say \"hi\"\n"));
    }

    void damagedRecordThrowsAndStays()
    {
        FileStorage store = storage();
        test::writeFile(folder() + "/crash_cache.json", "{}");
        // This record is valid JSON of the wrong shape, the next one is cut off in the middle.
        // Both raise the same error instead of passing for an absent record.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, store.getJSON<std::vector<QString>>("crash_cache"));
        test::writeFile(folder() + "/metrics_raw.json", "{\"tru");
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, store.getJSON<QString>("metrics_raw"));
        // A failed read leaves the file untouched, so the damaged data is not lost.
        QCOMPARE(test::readFile(folder() + "/crash_cache.json"), QByteArray("{}"));
    }

    void folderRemovedWhileRunning()
    {
        FileStorage store = storage();
        store.setData("1", "x");
        QVERIFY(QDir(folder()).removeRecursively());
        // With the folder gone, writing and reading differ: a write throws because the record
        // would be lost, while a read simply finds nothing.
        QVERIFY_THROWS_EXCEPTION(KitStorageError, store.setData("2", "x"));
        QVERIFY(!store.getData("x"));
        QVERIFY(!QFileInfo::exists(folder())); // not made again behind the caller's back
    }

    void unreadableEntryThrows()
    {
        FileStorage store = storage();
        // A directory in the record's place exists but cannot be read as a file. That has to be an
        // error, since reporting it as absent would hide the trouble.
        QVERIFY(QDir().mkpath(folder() + "/outbox.json"));
        QVERIFY_THROWS_EXCEPTION(KitStorageError, store.getData("outbox"));
    }

    void secretKeysGoToTheCredentialStoreOnly_data() { secretKeyRows(); }
    void secretKeysGoToTheCredentialStoreOnly()
    {
        QFETCH(QString, key);
        FileStorage store = storage();
        store.setJSON(QString("secret-4711"), key);
        QVERIFY(filesIn(folder()).isEmpty());
        // The credential store receives the same JSON bytes a file would have held, quotes
        // included.
        QCOMPARE(m_credentials->items().value(key), QByteArray("\"secret-4711\""));
        QCOMPARE(store.getJSON<QString>(key), std::optional<QString>("secret-4711"));
        store.removeData(key);
        QVERIFY(m_credentials->items().isEmpty());
        QVERIFY(!store.getData(key));
    }

    void secretFileOfAnEarlierRunMovesIntoTheCredentialStore_data() { secretKeyRows(); }
    void secretFileOfAnEarlierRunMovesIntoTheCredentialStore()
    {
        QFETCH(QString, key);
        FileStorage store = storage();
        // The file is written past the storage, in the clear, under the name the key would have
        // had.
        test::writeFile(folder() + '/' + FileStorage::fileName(key), "{\"token\":\"t\"}");
        // This read does the move: it returns the contents, hands them to the credential store and
        // deletes the file. The second read below can then only be served from the credentials.
        QCOMPARE(store.getData(key), std::optional<QByteArray>("{\"token\":\"t\"}"));
        QVERIFY(filesIn(folder()).isEmpty());
        QCOMPARE(m_credentials->items().value(key), QByteArray("{\"token\":\"t\"}"));
        QCOMPARE(store.getData(key), std::optional<QByteArray>("{\"token\":\"t\"}"));
    }

    void refusingCredentialStoreFailsWithoutAFile()
    {
        FileStorage store = storage();
        m_credentials->setRefusing(true);
        // A refused secret must raise an error and not fall back to a file, which would leave it
        // readable on disk.
        QVERIFY_THROWS_EXCEPTION(KitStorageError, store.setData("\"tok\"", "auth.p.c"));
        QVERIFY_THROWS_EXCEPTION(KitStorageError, store.getData("auth.p.c"));
        QVERIFY(filesIn(folder()).isEmpty());
        // Ordinary records do not need the credential store.
        store.setData("1", "device_id");
        QCOMPARE(store.getData("device_id"), std::optional<QByteArray>("1"));
    }

    void uncreatableFolderFallsBackToMemoryWithAWarning()
    {
        test::writeFile(m_dir->path() + "/plain", "a file where the folder should be");
        // A plain file stands where a parent folder is needed, so the folder cannot be created,
        // whatever rights the user running the test has.
        QVERIFY_THROWS_EXCEPTION(KitStorageError, FileStorage(m_dir->path() + "/plain/QuillonKit", m_credentials));
        // The expected warning has to be announced before the call that logs it. The test also
        // fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("in memory for this run only"));
        const std::shared_ptr<QVNStorage> store = openKitStorage(m_dir->path() + "/plain/QuillonKit", m_credentials);
        QVERIFY(dynamic_cast<InMemoryStorage*>(store.get()));
        // The memory storage takes a secret key like any other.
        store->setData("1", "auth.p.c");
        QCOMPARE(store->getData("auth.p.c"), std::optional<QByteArray>("1"));
    }

    void creatableFolderGivesFilesWithoutAWarning()
    {
        // The pattern matches any warning that has text, so a single one fails the test.
        QTest::failOnWarning(QRegularExpression("."));
        const std::shared_ptr<QVNStorage> store = openKitStorage(folder(), m_credentials);
        QVERIFY(dynamic_cast<FileStorage*>(store.get()));
    }

    void memoryStorageStartsEmpty()
    {
        {
            InMemoryStorage first;
            first.setData("x", "outbox");
            QCOMPARE(first.getData("outbox"), std::optional<QByteArray>("x"));
            first.removeData("outbox");
            QVERIFY(!first.getData("outbox"));
            // The record is left in place when the first storage goes out of scope, so the second
            // would find it if the two shared anything.
            first.setData("y", "outbox");
        }
        InMemoryStorage second;
        QVERIFY(!second.getData("outbox"));
    }
};

// The kit's secrets in the real Secret Service of a private session bus.
class KitKeyringTest : public QObject {
    Q_OBJECT
    test::SecretServiceSession m_service;

private Q_SLOTS:
    void initTestCase() { m_service.start(); }
    void cleanupTestCase() { m_service.stop(); }

    void tokenAndInviteCodeLiveInTheKeyring()
    {
        QTemporaryDir dir;
        auto credentials = std::make_shared<SecretServiceCredentials>(std::chrono::seconds(30));
        FileStorage store(dir.path(), credentials);
        const QByteArray token = "{\"token\":\"kit-token-probe-5521\"}";
        store.setData(token, "auth.proj.CODE");
        store.setJSON(QString("invite-probe-7734"), "saved_code.proj");
        QVERIFY(filesIn(dir.path()).isEmpty());
        QVERIFY(!test::SecretServiceSession::homeHoldsInClear("kit-token-probe-5521"));
        QVERIFY(!test::SecretServiceSession::homeHoldsInClear("invite-probe-7734"));

        // A second storage with its own credentials object reads the secrets back. They must come
        // from the service, as nothing the first pair holds in memory can help.
        FileStorage again(dir.path(), std::make_shared<SecretServiceCredentials>(std::chrono::seconds(30)));
        QCOMPARE(again.getData("auth.proj.CODE"), std::optional<QByteArray>(token));
        QCOMPARE(again.getJSON<QString>("saved_code.proj"), std::optional<QString>("invite-probe-7734"));
        again.removeData("auth.proj.CODE");
        QVERIFY(!again.getData("auth.proj.CODE"));
        // The first credentials object no longer finds the token either, so the removal reached
        // the service itself.
        QVERIFY(!credentials->read("auth.proj.CODE"));
    }
};

TAVRIN_TEST(KitStorageTest)
TAVRIN_TEST(KitKeyringTest)
#include "KitStorageTest.moc"
