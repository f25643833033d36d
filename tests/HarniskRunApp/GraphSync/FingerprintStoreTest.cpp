/*
 * Saves a fingerprint to a file, loads it back and checks how the store tells three cases apart:
 * no file, a good file and one it can't use. A load that succeeds may still hold no fingerprint,
 * which is how a missing file reads; damaged content and a FIFO make the load itself fail. The
 * test functions share one temporary directory, so each uses a file name of its own.
 */
#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlanner.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprintStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::runapp;

// The last upload's fingerprint in its file between runs.
class FingerprintStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void survivesSaveAndLoad()
    {
        // None of the folders a, b and c exists yet, so save() has to create them, while load()
        // must take their absence as no fingerprint and not as an error.
        const GraphSyncStateFingerprintStore store(m_dir.filePath(u"a/b/c/fingerprint.json"_qs));
        const auto before = store.load();
        QVERIFY(before);
        QVERIFY(!before.value());
        // Row order is kept as saved, not sorted again.
        GraphSyncStateFingerprint fingerprint = GraphSyncDeltaPlanner::makeFingerprint(
            {{u"z"_qs, u"1"_qs, u"[]"_qs}, {u"a"_qs, QString::fromUtf16(u"\u00E9\n"), u"{}"_qs}});
        // The reversed rows make a load that sorts them show up as a difference in the comparison
        // below.
        std::reverse(fingerprint.rows.begin(), fingerprint.rows.end());
        QVERIFY(store.save(fingerprint));
        const auto loaded = store.load();
        QVERIFY2(loaded, qPrintable(loaded.error()));
        QCOMPARE(loaded.value(), std::optional(fingerprint));
        QVERIFY(store.clear());
        QVERIFY(!store.load().value());
        // Clearing again with the file already gone still succeeds.
        QVERIFY(store.clear());
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty file is damage, unlike a missing one, which loads as no fingerprint.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << QByteArray(R"({"rows":[{"tableName":"t","rowKey")");
        QTest::newRow("a row without its digest") << QByteArray(R"({"rows":[{"tableName":"t","rowKey":"k"}]})");
        QTest::newRow("a digest that is no text")
            << QByteArray(R"({"rows":[{"tableName":"t","rowKey":"k","payloadDigest":1}]})");
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(u"fingerprint.json"_qs);
        test::writeFile(path, content);
        QVERIFY(!GraphSyncStateFingerprintStore(path).load());
        // A failed load leaves the file byte for byte as it was; it neither deletes nor repairs
        // it.
        QCOMPARE(test::readFile(path), content);
    }

    // A FIFO where the file should be is refused at once, not read until it closes.
    void aFifoIsRefused()
    {
        const QString path = m_dir.filePath(u"fifo.json"_qs);
        // Nothing ever opens the other end, so a plain blocking open for reading would hang the
        // test here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const auto loaded = GraphSyncStateFingerprintStore(path).load();
        QVERIFY(!loaded);
        QVERIFY(!loaded.error().isEmpty());
    }

private:
    QTemporaryDir m_dir;
};

TAVRIN_TEST(FingerprintStoreTest)

#include "FingerprintStoreTest.moc"
