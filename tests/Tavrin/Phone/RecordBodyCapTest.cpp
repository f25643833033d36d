#include "DavServer.h"

#include "Tavrin/Phone/RecordStoreError.h"
#include "Tavrin/Phone/StoredRecord.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "tests/support/HttpStub.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

constexpr qint64 mebibyte = qint64(1) << 20;

// A record document of exactly `size` bytes: a small record padded with blanks, which JSON
// allows, so that only its size can refuse it.
QByteArray recordOfSize(qint64 size)
{
    const StoredRecord record{.name = QStringLiteral("r"), .recordType = QStringLiteral("Zuruf")};
    QByteArray document = record.toDocument();
    document.append(QByteArray(qsizetype(size - document.size()), ' '));
    return document;
}

} // namespace

// Bodies from the record server are read up to a cap per kind; a larger one is refused with a
// message that names it, before it is held in memory.
class RecordBodyCapTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DavServer> m_server;

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<test::DavServer>();
        QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
    }
    void cleanupTestCase() { m_server.reset(); }

    void records_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: the record is read
        QTest::newRow("small") << qint64(200) << QString();
        QTest::newRow("at the cap") << 4 * mebibyte << QString();
        QTest::newRow("one byte past the cap")
            << 4 * mebibyte + 1 << QStringLiteral("The record r is larger than 4 MiB and is not read.");
    }
    void records()
    {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        QFile file(m_server->collectionFolder() + QStringLiteral("/r.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(recordOfSize(size)), size);
        file.close();
        WebDavRecordStore store(m_server->collection(), QString(), QString());
        try {
            const StoredRecord record = store.fetch(QStringLiteral("r"), {});
            QVERIFY2(refusal.isEmpty(), "a record past the cap was read");
            QCOMPARE(record.recordType, QStringLiteral("Zuruf"));
        } catch (const RecordStoreError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), refusal);
        }
    }

    // The listing of the records has a cap of its own, larger than a record's: a listing of
    // many records is read whole.
    void listings_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: the listing is read
        QTest::newRow("past a record's cap") << 5 * mebibyte << QString();
        QTest::newRow("at the cap") << 16 * mebibyte << QString();
        QTest::newRow("one byte past the cap")
            << 16 * mebibyte + 1 << QStringLiteral("The list of the records is larger than 16 MiB and is not read.");
    }
    void listings()
    {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        QByteArray listing = R"(<?xml version="1.0" encoding="utf-8"?><d:multistatus xmlns:d="DAV:"><d:response>)"
                             R"(<d:href>/c/r.json</d:href><d:propstat><d:prop><d:getetag>"e1"</d:getetag>)"
                             R"(<d:resourcetype/></d:prop></d:propstat></d:response></d:multistatus>)";
        listing.append(QByteArray(qsizetype(size - listing.size()), ' '));
        test::HttpStub server;
        server.route("/c/", {207, listing, {{"Content-Type", "application/xml"}}, 0});
        WebDavRecordStore store(QUrl(u"http://127.0.0.1:"_qs + QString::number(server.port()) + u"/c/"_qs), QString(),
                                QString());
        try {
            const QHash<QString, QByteArray> versions = store.versions({});
            QVERIFY2(refusal.isEmpty(), "a listing past the cap was read");
            QCOMPARE(versions.keys(), QStringList{u"r"_qs});
        } catch (const RecordStoreError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), refusal);
        }
    }

    void attachments_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: the attachment is read
        QTest::newRow("small") << qint64(1000) << QString();
        QTest::newRow("past the cap") << 64 * mebibyte + 1
                                      << QStringLiteral("The attachment a.m4a is larger than 64 MiB and is not read.");
    }
    void attachments()
    {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        QFile file(m_server->collectionFolder() + QStringLiteral("/a.m4a"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.resize(size)); // sparse: nothing of it is written
        file.close();
        WebDavRecordStore store(m_server->collection(), QString(), QString());
        try {
            const QByteArray bytes = store.fetchAsset(QStringLiteral("a.m4a"), {});
            QVERIFY2(refusal.isEmpty(), "an attachment past the cap was read");
            QCOMPARE(bytes.size(), size);
        } catch (const RecordStoreError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), refusal);
        }
    }

    // A server that answers, but with nothing that can be read, is not called unreachable.
    void anAnswerThatCannotBeReadSaysTheServerAnswered_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("told");
        QTest::newRow("compressed unasked") << QByteArray("Content-Encoding") << QByteArray("gzip")
                                            << QStringLiteral("The record server answered, but its answer could not be "
                                                              "read: The answer came compressed (gzip), which was not "
                                                              "asked for, and was not read.");
        QTest::newRow("no server") << QByteArray() << QByteArray()
                                   << QStringLiteral("The record server could not be reached");
    }
    void anAnswerThatCannotBeReadSaysTheServerAnswered()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        QFETCH(QString, told);
        const test::RefusedPort refused;
        test::HttpStub server;
        server.route("/records/r.json", {.body = "{}", .headers = {{header, value}}});
        const quint16 port = header.isEmpty() ? refused.port() : server.port();
        QVERIFY(port != 0);
        WebDavRecordStore store(QUrl(QStringLiteral("http://127.0.0.1:%1/records/").arg(port)), QString(), QString());
        try {
            store.fetch(QStringLiteral("r"), {});
            QFAIL("a record was read");
        } catch (const RecordStoreError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(told), error.what());
        }
    }
};

TAVRIN_TEST(RecordBodyCapTest)
#include "RecordBodyCapTest.moc"
