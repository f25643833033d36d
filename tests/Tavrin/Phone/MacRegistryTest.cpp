/*
 * Checks how computers make themselves known to each other on the shared WebDAV server: the id
 * each keeps in a file, the project list each publishes, and the one registry document that names
 * them. Each test gets a new server from `init`, with a phone that writes raw documents and a
 * store that the code under test works through. The registry holds two parallel lists, ids under
 * `paths` and host names under `names`, and several tests feed it lists of unequal length. The
 * last test needs no server and covers the file of deferred callouts.
 */
#include "DavServer.h"
#include "FakePhone.h"

#include "Tavrin/Phone/MacRegistry.h"
#include "Tavrin/Phone/WebDavRecordStore.h"
#include "common/Uuid.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Fixed ids let the tests compare whole lists in order and look up a list by its record name,
// "mac-" followed by the id.
const QString deskId = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString laptopId = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");

// Takes the two lists as they are, even of different lengths, so that a test can put a damaged
// registry on the server.
QJsonObject registryDocument(const QStringList& ids, const QStringList& names)
{
    return {{QStringLiteral("recordType"), QStringLiteral("Projektliste")},
            {QStringLiteral("fields"),
             QJsonObject{{QStringLiteral("paths"), QJsonArray::fromStringList(ids)},
                         {QStringLiteral("names"), QJsonArray::fromStringList(names)}}}};
}

} // namespace

class MacRegistryTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DavServer> m_server;
    std::unique_ptr<test::FakePhone> m_phone;
    std::unique_ptr<WebDavRecordStore> m_store;

    // Reads through a new store at each call, so the checks see what the server holds and nothing
    // `m_store` may have kept in memory.
    QJsonObject registry() const
    {
        WebDavRecordStore store(m_server->collection(), {}, {});
        return store.fetch(ZurufCloudSync::registryName, {}).fields;
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<test::DavServer>();
        QVERIFY2(m_server->error().isEmpty(), qPrintable(m_server->error()));
        m_phone = std::make_unique<test::FakePhone>(m_server->collection());
        m_store = std::make_unique<WebDavRecordStore>(m_server->collection(), QString(), QString());
    }

    // A test may already have dropped the server itself; resetting an empty pointer does nothing.
    // The phone is left standing and replaced by the next `init`.
    void cleanup()
    {
        m_store.reset();
        m_server.reset();
    }

    void theIdIsMadeOnceAndReadTrimmed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mac-id"));
        // With no file there yet, the call makes an id and writes it; the second call has to give
        // the same one back, or the computer would register as a new one at each start.
        const QString made = ZurufCloudSync::macID(path);
        QVERIFY(uuids::fromText(made));
        QCOMPARE(ZurufCloudSync::macID(path), made);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Opening with WriteOnly empties the file first, so the padded id replaces the made one.
        // The spaces and the line break must not become part of the id.
        file.write("  " + deskId.toUtf8() + "\n");
        file.close();
        QCOMPARE(ZurufCloudSync::macID(path), deskId);
        QCOMPARE(ZurufCloudSync::hostName(QString()), QStringLiteral("Mac"));
    }

    void theFirstPublishMakesTheCollectionTheListAndTheRegistry()
    {
        // This collection does not exist yet. WebDAV refuses a file whose parent collection is
        // missing, so `publish` has to create it before it saves the list and the registry.
        WebDavRecordStore fresh(m_server->root().resolved(QUrl(QStringLiteral("fresh/"))), {}, {});
        ZurufCloudSync::RunFlags flags;
        ZurufCloudSync::publish(fresh, flags, deskId, QStringLiteral("desk"),
                                {{QStringLiteral("Kiosk"), QStringLiteral("/p/kiosk")},
                                 {QStringLiteral("Blog"), QStringLiteral("/p/blog")}},
                                QStringLiteral(R"({"inbox":[]})"), {});
        QVERIFY(flags.zoneSaved);
        QVERIFY(flags.registered);
        const StoredRecord list = fresh.fetch(QStringLiteral("mac-") + deskId, {});
        QCOMPARE(list.recordType, QStringLiteral("Projektliste"));
        // Names and paths belong together by position: Kiosk is at 0 in both lists, Blog at 1.
        // Sorting one of them alone would break the pairs.
        QCOMPARE(list.strings(QStringLiteral("names")), (QStringList{QStringLiteral("Kiosk"), QStringLiteral("Blog")}));
        QCOMPARE(list.strings(QStringLiteral("paths")),
                 (QStringList{QStringLiteral("/p/kiosk"), QStringLiteral("/p/blog")}));
        QCOMPARE(list.string(QStringLiteral("para")), QStringLiteral(R"({"inbox":[]})"));
        const StoredRecord registry = fresh.fetch(ZurufCloudSync::registryName, {});
        QCOMPARE(registry.strings(QStringLiteral("paths")), QStringList{deskId});
        QCOMPARE(registry.strings(QStringLiteral("names")), QStringList{QStringLiteral("desk")});
    }

    void registeringKeepsEveryEntryAndRenamesInPlace()
    {
        // Three ids but one name. Registering the desk, at position 1, fills in its own name, and
        // the third id gets the stand-by name "Mac", so both lists end with three entries.
        m_phone->putDocument(ZurufCloudSync::registryName,
                             registryDocument({laptopId, deskId, QStringLiteral("C")}, {QStringLiteral("laptop")}));
        ZurufCloudSync::RunFlags flags;
        ZurufCloudSync::registerMac(*m_store, flags, deskId, QStringLiteral("desk"), {});
        QVERIFY(flags.registered);
        QCOMPARE(registry().value(QStringLiteral("paths")).toVariant().toStringList(),
                 (QStringList{laptopId, deskId, QStringLiteral("C")}));
        QCOMPARE(registry().value(QStringLiteral("names")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("laptop"), QStringLiteral("desk"), QStringLiteral("Mac")}));

        // A second run under a new host name renames the entry where it stands.
        ZurufCloudSync::RunFlags nextRun;
        // New flags stand for a new run of the program; the ones used above already say that the
        // computer is registered.
        ZurufCloudSync::registerMac(*m_store, nextRun, deskId, QStringLiteral("studio"), {});
        QCOMPARE(registry().value(QStringLiteral("names")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("laptop"), QStringLiteral("studio"), QStringLiteral("Mac")}));
        const QUuid newcomer = QUuid::createUuid();
        ZurufCloudSync::RunFlags third;
        ZurufCloudSync::registerMac(*m_store, third, uuids::toText(newcomer), QStringLiteral("tower"), {});
        // An unknown id is added at the end: three entries become four, and the new name is the
        // last one.
        QCOMPARE(registry().value(QStringLiteral("paths")).toVariant().toStringList().size(), 4);
        QCOMPARE(registry().value(QStringLiteral("names")).toVariant().toStringList().last(), QStringLiteral("tower"));
    }

    void theOtherMacsAreThoseThatPublished()
    {
        ZurufCloudSync::RunFlags laptopRun;
        WebDavRecordStore laptop(m_server->collection(), {}, {});
        // Two seconds of slack here and at the upper bound let a time kept in whole seconds pass,
        // since cutting off the fraction can put it just before the moment of publishing.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        ZurufCloudSync::publish(laptop, laptopRun, laptopId, QStringLiteral("laptop"),
                                {{QStringLiteral("Tide Pool"), QStringLiteral("/home/l/Tide-Pool")}}, QString(), {});
        ZurufCloudSync::RunFlags deskRun;
        ZurufCloudSync::publish(*m_store, deskRun, deskId, QStringLiteral("desk"), {}, QString(), {});
        // Registered, never published.
        ZurufCloudSync::RunFlags silentRun;
        ZurufCloudSync::registerMac(*m_store, silentRun, QStringLiteral("CCCC"), QStringLiteral("silent"), {});

        // The registry now names laptop, desk and silent. The desk is left out as the one asking
        // and silent for want of a published list, which leaves the laptop.
        const QList<OtherMac> others = ZurufCloudSync::otherMacs(*m_store, deskId, {});
        QCOMPARE(others.size(), 1);
        QCOMPARE(others.front().id, laptopId);
        QCOMPARE(others.front().name, QStringLiteral("laptop"));
        QCOMPARE(others.front().paths, QSet<QString>{QStringLiteral("/home/l/Tide-Pool")});
        QVERIFY2(others.front().seenAt >= before,
                 qPrintable(others.front().seenAt.toString(Qt::ISODate) + QStringLiteral(" ")
                            + before.toString(Qt::ISODate)));
        QVERIFY(others.front().seenAt <= QDateTime::currentDateTimeUtc().addSecs(2));
        // Seen from the laptop the desk counts, although it published no projects: an empty list
        // is still a list.
        QVERIFY(ZurufCloudSync::otherMacs(*m_store, laptopId, {}).size() == 1);

        // Names shorter than ids: paired up to the shorter list.
        m_phone->putDocument(ZurufCloudSync::registryName,
                             registryDocument({deskId, laptopId}, {QStringLiteral("desk")}));
        // One name for two ids leaves the pair of the desk alone, and that is the one asking. The
        // laptop is not returned although its list is still on the server.
        QVERIFY(ZurufCloudSync::otherMacs(*m_store, deskId, {}).isEmpty());
        // With the server gone the call returns an empty list and does not throw, so a caller
        // can't tell this from having no other computer.
        m_server.reset();
        QVERIFY(ZurufCloudSync::otherMacs(*m_store, deskId, {}).isEmpty());
    }

    void deferredCalloutsOlderThanADayAreNotWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zuruf-deferred.json"));
        // A fixed time makes the ages exact, down to the entry that is precisely one day old.
        const QDateTime now(QDate(2026, 5, 2), QTime(12, 0), Qt::UTC);
        const QUuid old = QUuid::createUuid();
        const QUuid recent = QUuid::createUuid();
        const QUuid ahead = QUuid::createUuid();
        const QUuid edge = QUuid::createUuid();
        ZurufCloudSync::saveDeferred(path,
                                     {{old, now.addSecs(-25 * 3600)},
                                      {recent, now.addSecs(-3600)},
                                      {ahead, now.addSecs(60)},
                                      {edge, now.addSecs(-86400)}},
                                     now);
        // The limit is 86,400 s and an entry must be younger: 25 hours (90,000 s) and exactly
        // 86,400 s are dropped, one hour stays. A time 60 s ahead stays too, as a clock may run
        // behind.
        const QHash<QUuid, QDateTime> expected{{recent, now.addSecs(-3600)}, {ahead, now.addSecs(60)}};
        QCOMPARE(ZurufCloudSync::loadDeferred(path), expected);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray pairs = QJsonDocument::fromJson(file.readAll()).array();
        // Two entries give four elements, since the file is one flat array of id and time in turn.
        // It also shows that the old entries were dropped on saving, as `loadDeferred` is given no
        // time to compare with.
        QCOMPARE(pairs.size(), 4);
        QVERIFY(pairs.at(0).isString() && pairs.at(1).isDouble());
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An id that can't be read is passed over, and the call returns normally with nothing
        // loaded.
        file.write("[\"not a uuid\", 1]");
        file.close();
        QVERIFY(ZurufCloudSync::loadDeferred(path).isEmpty());
    }
};

TAVRIN_TEST(MacRegistryTest)
#include "MacRegistryTest.moc"
