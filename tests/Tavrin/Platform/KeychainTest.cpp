/*
 * Tests key storage at three levels: the store on a real Secret Service, the same store with no
 * service to reach, and OpenAIKeychain's trimming and caching on top of a store in memory.
 * OpenAIKeychain works through the keychain installed for the whole process and remembers its last
 * answer. Its tests therefore install a store and call resetCache() before they start, and install
 * nullptr when they are done.
 */
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/Platform/SecretServiceKeychain.h"
#include "common/KeychainThread.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/SecretServiceSession.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <csignal>
#include <future>
#include <sys/prctl.h>

using namespace tavrin;
using test::MemoryKeychain;

// The real Secret Service: a private D-Bus session with gnome-keyring's secrets component,
// unlocked with a throw-away password, all under the test's HOME.
class SecretServiceKeychainTest : public QObject {
    Q_OBJECT
    test::SecretServiceSession m_service;

    // Counts this process's threads by name, from the comm file the kernel keeps for each. That
    // file ends in a newline, hence the trimming, and holds at most 15 characters, so a longer
    // name would never match. A thread that ends between the listing and the open is skipped.
    static int threadsNamed(const QByteArray& name)
    {
        int count = 0;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase() { m_service.start(); }
    void cleanupTestCase() { m_service.stop(); }

    void storesReadsReplacesAndRemoves()
    {
        SecretServiceKeychain keychain;
        const KeychainItem item{"org.tavrin.Tavrin.test", "api-key"};
        QVERIFY(!keychain.read(item).value);
        // A missing item gives neither a value nor an error, so callers can tell it from a failed
        // read.
        QVERIFY(keychain.read(item).error.isEmpty());

        // The two bytes outside ASCII show that the secret comes back byte for byte.
        const KeychainResult written = keychain.write(item, "sk-first\xc3\xa9");
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QCOMPARE(keychain.read(item).value, QByteArray("sk-first\xc3\xa9"));

        QVERIFY(keychain.write(item, "sk-second"));
        QCOMPARE(keychain.read(item).value, QByteArray("sk-second"));
        // Another account of the same service is another item.
        QVERIFY(!keychain.read({item.service, "other"}).value);

        QVERIFY(keychain.remove(item));
        QVERIFY(!keychain.read(item).value);
        QVERIFY(keychain.remove(item)); // removing a missing item is no failure
    }

    // QtKeychain's job queue is one object for the whole process: the application's keychain and
    // the beta kit's must share one thread, or two threads drive that queue at once.
    void jobsRunOnTheProcessKeychainThread()
    {
        SecretServiceKeychain keychain;
        QVERIFY(keychain.read({"org.tavrin.Tavrin.test", "thread-probe"}).error.isEmpty());
        std::promise<void> reached;
        // Waiting for a posted closure makes sure the shared thread is up before the count. The
        // read above has already run, so a thread of the keychain's own with the same name would
        // make the count 2.
        keychainThread().post([&reached] { reached.set_value(); });
        reached.get_future().wait();
        QCOMPARE(threadsNamed("keychain"), 1);
    }

    void secretNeverLandsInAPlainFile()
    {
        SecretServiceKeychain keychain;
        const QByteArray secret = "sk-plainfile-probe-4711";
        QVERIFY(keychain.write({"org.tavrin.Tavrin.probe", "api-key"}, secret));
        QVERIFY(!test::SecretServiceSession::homeHoldsInClear(secret));
    }

    void endpointKeyRoundTripsThroughTheSharedKeychain()
    {
        Keychain::install(std::make_shared<SecretServiceKeychain>());
        OpenAIKeychain::resetCache();
        QVERIFY(OpenAIKeychain::write("  sk-endpoint \n"));
        // Without this the next read could be answered from the cache and would say nothing about
        // the service.
        OpenAIKeychain::resetCache();
        QCOMPARE(OpenAIKeychain::read(), std::optional<QString>("sk-endpoint"));
        const auto stored = Keychain::shared()->read(OpenAIKeychain::item());
        QCOMPARE(stored.value, QByteArray("sk-endpoint"));
        // The service ends with this class, so the store that talks to it must not stay installed
        // for later tests.
        Keychain::install(nullptr);
    }
};

// Without any Secret Service the store fails openly instead of writing a plain file.
class KeychainWithoutServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The path names a socket that does not exist, so connecting to the bus fails.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + test::homeDir().toUtf8() + "/no-such-bus");
    }

    void writeFailsAndLeavesNoPlainFile()
    {
        SecretServiceKeychain keychain(std::chrono::seconds(30));
        const QByteArray secret = "sk-no-service-probe-0815";
        const KeychainResult written = keychain.write({"org.tavrin.Tavrin.probe", "api-key"}, secret);
        QVERIFY(!written.ok());
        QVERIFY(!written.error().isEmpty());
        QVERIFY(!test::SecretServiceSession::homeHoldsInClear(secret));
        // The failed write must not leave a value that a later read returns either.
        QVERIFY(!keychain.read({"org.tavrin.Tavrin.probe", "api-key"}).value);
    }
};

// Each function starts with a new store and an empty cache, so readCount() counts only that
// function's reads, and a key cached by an earlier one cannot answer.
class OpenAIKeychainTest : public QObject {
    Q_OBJECT
    std::shared_ptr<MemoryKeychain> m_store;

private Q_SLOTS:
    void init()
    {
        m_store = std::make_shared<MemoryKeychain>();
        Keychain::install(m_store);
        OpenAIKeychain::resetCache();
    }
    void cleanupTestCase() { Keychain::install(nullptr); }

    void itemNamesTheReleaseIdentifier()
    {
        // Stored keys are found by these exact names; changing either would leave the keys users
        // already have unread.
        QCOMPARE(OpenAIKeychain::item().service, QString("org.tavrin.Tavrin.openai-endpoint"));
        QCOMPARE(OpenAIKeychain::item().account, QString("api-key"));
    }

    void readAsksTheStoreOnceAlsoWhenAbsent()
    {
        QVERIFY(!OpenAIKeychain::read());
        // The absence is cached too: two reads reach the store once.
        QVERIFY(!OpenAIKeychain::read());
        QCOMPARE(m_store->readCount(), 1);

        // The next line writes to the store directly, past OpenAIKeychain, so the remembered
        // absence has to be cleared first. The store is then asked once more, which takes the
        // count from 1 to 2.
        OpenAIKeychain::resetCache();
        QVERIFY(m_store->write(OpenAIKeychain::item(), "sk-stored"));
        QCOMPARE(OpenAIKeychain::read(), std::optional<QString>("sk-stored"));
        QCOMPARE(OpenAIKeychain::read(), std::optional<QString>("sk-stored"));
        QCOMPARE(m_store->readCount(), 2);
    }

    void writeTrimsAndEmptyDeletes()
    {
        QVERIFY(OpenAIKeychain::write("\t sk-new \n"));
        QCOMPARE(m_store->read(OpenAIKeychain::item()).value, QByteArray("sk-new"));
        QCOMPARE(OpenAIKeychain::read(), std::optional<QString>("sk-new"));
        QCOMPARE(m_store->readCount(), 1); // only the check above: the cache answered

        // Blanks trim to nothing, which removes the item instead of storing an empty key.
        QVERIFY(OpenAIKeychain::write("   "));
        QCOMPARE(m_store->itemCount(), 0);
        QVERIFY(!OpenAIKeychain::read());
    }

    void invalidUtf8CountsAsNoKey()
    {
        // The byte 0xff cannot occur in UTF-8, so the stored value cannot be read as text and
        // counts as absent.
        QVERIFY(m_store->write(OpenAIKeychain::item(), QByteArray("\xff\xfe", 2)));
        QVERIFY(!OpenAIKeychain::read());
    }

    void refusingStoreIsReportedNotHidden()
    {
        m_store->setFailure("locked");
        const KeychainResult result = OpenAIKeychain::write("sk-new");
        QVERIFY(!result.ok());
        // The store's own error text reaches the caller unchanged.
        QCOMPARE(result.error(), QString("locked"));
        QVERIFY(!m_store->read(OpenAIKeychain::item()).value);
    }
};

TAVRIN_TEST(SecretServiceKeychainTest)
TAVRIN_TEST(KeychainWithoutServiceTest)
TAVRIN_TEST(OpenAIKeychainTest)
#include "KeychainTest.moc"
