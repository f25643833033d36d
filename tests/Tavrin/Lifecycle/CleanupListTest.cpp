/*
 * Exercises CleanupList in memory and on disk: entries are added, their traces resolved, and the
 * list is written as JSON and read back. The helpers build entries and flatten a list into
 * "project:id" strings, so one comparison covers both content and order. The tests on disk hand
 * save a flag saying whether the loaded file was unreadable, and with it set the old file is kept
 * under another name before the new one takes its place.
 */
#include "Tavrin/Lifecycle/CleanupList.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// The id is made of provider and ref, so trace("Expo", "c") is resolved as "Expo·c"; its detail,
// "App c", plays no part in that.
CloudTrace trace(const QString& provider, const QString& ref)
{
    return {.provider = provider, .detail = u"App "_qs + ref, .ref = ref, .action = u"Delete it"_qs};
}

// The name is the last part of the path, "/w/shop" giving "shop". This is text work only, so the
// folder need not exist.
CleanupEntry entry(const QString& path, std::vector<CloudTrace> traces)
{
    return {.projectName = QDir(path).dirName(), .projectPath = path, .traces = std::move(traces)};
}

// An entry without traces would add nothing here, so a test that cares whether an entry is gone
// has to look at the entries themselves.
QStringList ids(const CleanupList& list)
{
    QStringList shown;
    for (const CleanupEntry& e : list.entries)
        for (const CloudTrace& t : e.traces)
            shown << e.projectName + u':' + t.id();
    return shown;
}

// Leaves out link, command and docker, and must still decode: the malformed rows below count on
// this trace surviving.
const QByteArray goodTrace = R"j({"provider":"Fly.io","detail":"App shop","ref":"shop","action":"Delete it"})j";

} // namespace

class CleanupListTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addReplacesAndSkipsResolved()
    {
        CleanupList list;
        list.add(entry(u"/w/shop"_qs, {trace(u"Fly.io"_qs, u"a"_qs), trace(u"Vercel"_qs, u"b"_qs)}));
        list.add(entry(u"/w/cafe"_qs, {trace(u"Expo"_qs, u"c"_qs)}));
        // The entry added last stands first, while the traces inside an entry keep the order they
        // were given in.
        QCOMPARE(ids(list), (QStringList{u"cafe:Expo·c"_qs, u"shop:Fly.io·a"_qs, u"shop:Vercel·b"_qs}));
        // Takes the trace out of its entry and notes the id under the folder's path; later adds
        // for that path are filtered by this note.
        list.resolve(u"/w/shop"_qs, u"Vercel·b"_qs);
        QCOMPARE(list.openCount(), 2);
        // A new scan of the folder brings back only what was not dealt with, at the front.
        list.add(entry(u"/w/shop"_qs, {trace(u"Vercel"_qs, u"b"_qs), trace(u"Netlify"_qs, u"d"_qs)}));
        // "Fly.io·a" was never resolved and is gone all the same: an add replaces the folder's
        // entry with the new scan and does not merge the two.
        QCOMPARE(ids(list), (QStringList{u"shop:Netlify·d"_qs, u"cafe:Expo·c"_qs}));
        // Every trace dealt with: the folder's entry goes and none comes.
        list.resolve(u"/w/shop"_qs, u"Netlify·d"_qs);
        list.add(entry(u"/w/shop"_qs, {trace(u"Netlify"_qs, u"d"_qs)}));
        QCOMPARE(ids(list), QStringList{u"cafe:Expo·c"_qs});
        // The notes outlive the entry and keep the order in which the traces were dealt with.
        // Offering "Netlify·d" again has not noted it twice.
        QCOMPARE(list.resolved->value(u"/w/shop"_qs), (QStringList{u"Vercel·b"_qs, u"Netlify·d"_qs}));
    }

    void resolve()
    {
        CleanupList list;
        list.resolve(u"/w/none"_qs, u"Fly.io·a"_qs);
        QVERIFY(!list.resolved); // no entry, nothing recorded
        // Two traces share an id, and add keeps both, so three are open.
        list.add(entry(u"/w/shop"_qs,
                       {trace(u"Fly.io"_qs, u"a"_qs), trace(u"Fly.io"_qs, u"a"_qs), trace(u"Expo"_qs, u"e"_qs)}));
        list.resolve(u"/w/shop"_qs, u"Supabase·x"_qs); // matches nothing, still recorded
        QCOMPARE(list.openCount(), 3);
        list.resolve(u"/w/shop"_qs, u"Fly.io·a"_qs); // both of that id
        QCOMPARE(list.openCount(), 1);
        list.resolve(u"/w/shop"_qs, u"Expo·e"_qs);
        // The entry leaves with its last trace; no empty one stays behind.
        QVERIFY(list.entries.empty());
        QCOMPARE(list.openCount(), 0);
    }

    void savedAndLoaded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cleanup.json"_qs);
        CleanupList list;
        CloudTrace docker = trace(u"Docker"_qs, u"shop"_qs);
        // Fills the nested docker part as well, so that the comparison after loading has it to
        // work on.
        docker.docker = DockerRefs{
            u"com.docker.compose.project"_qs, u"shop"_qs, {u"shop-db-1"_qs}, {u"shop_data"_qs}, true};
        CleanupEntry deleted = entry(u"/w/shop"_qs, {docker});
        // Given in UTC, so the expected text ends in "Z" whatever the time zone of the machine.
        deleted.deletedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
        list.add(deleted);
        list.add(entry(u"/w/cafe"_qs, {trace(u"Expo"_qs, u"c"_qs)}));
        QVERIFY(list.save(path, false).ok());
        const QByteArray bytes = test::readFile(path);
        QVERIFY(bytes.contains("\"deletedAt\": \"2025-03-01T09:30:00Z\""));
        // Nothing was resolved, so the key is left out altogether and not written as an empty
        // object.
        QVERIFY(!bytes.contains("resolved"));
        QCOMPARE(bytes.count("deletedAt"), 1); // the clean-up-first entry has none
        const CleanupList::Loaded loaded = CleanupList::load(path);
        QVERIFY(!loaded.unreadable);
        QVERIFY(loaded.list == list);
    }

    // One trace that does not decode costs only that trace; the file is kept aside before the
    // next save replaces it.
    void aMalformedTraceKeepsTheRest_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a trace without its action")
            << QByteArray(R"j({"entries":[{"projectName":"shop","projectPath":"/w/shop","foreign":false,"traces":[)j"
                          + goodTrace + R"j(,{"provider":"Expo","detail":"x"}]}]})j")
            << QStringList{u"shop:Fly.io·shop"_qs};
        // The date belongs to the entry, so a bad one costs the entry with its sound trace: "old"
        // goes, "shop" stays.
        QTest::newRow("an entry with a bad date") << QByteArray(
            R"j({"entries":[{"projectName":"old","projectPath":"/w/old","foreign":false,)j"
            R"j("deletedAt":"yesterday","traces":[)j"
            + goodTrace + R"j(]},{"projectName":"shop","projectPath":"/w/shop","foreign":false,"traces":[)j" + goodTrace
            + "]}]}") << QStringList{u"shop:Fly.io·shop"_qs};
        // The gap is inside the docker part, yet the whole Docker trace goes; it is not kept
        // without that part.
        QTest::newRow("a docker trace without its volumes") << QByteArray(
            R"j({"entries":[{"projectName":"shop","projectPath":"/w/shop","foreign":true,"traces":[)j" + goodTrace
            + R"j(,{"provider":"Docker","detail":"d","action":"a","docker":{"label":"l","name":"n",)j"
              R"j("containers":[],"volumesRemovable":false}}]}]})j")
                                                            << QStringList{u"shop:Fly.io·shop"_qs};
    }
    void aMalformedTraceKeepsTheRest()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cleanup.json"_qs);
        test::writeFile(path, file);
        const CleanupList::Loaded loaded = CleanupList::load(path);
        QCOMPARE(ids(loaded.list), kept);
        QVERIFY(loaded.unreadable);
        QVERIFY(!loaded.dropped.isEmpty());
        // The flag has to travel from load to save, since it is what makes save keep the old file.
        QVERIFY(loaded.list.save(path, loaded.unreadable).ok());
        const QStringList aside = QDir(dir.path()).entryList({u"cleanup.json.unreadable-*"_qs});
        QCOMPARE(aside.size(), 1);
        // The kept file is the old one byte for byte, so what load dropped can still be found
        // there.
        QCOMPARE(test::readFile(dir.filePath(aside.first())), file);
        QVERIFY(CleanupList::load(path).list == loaded.list);
    }

    void notJsonLoadsEmptyAndIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cleanup.json"_qs);
        test::writeFile(path, "{ not json");
        const CleanupList::Loaded loaded = CleanupList::load(path);
        QVERIFY(loaded.list.entries.empty());
        QVERIFY(loaded.unreadable);
        // A file that does not exist is not unreadable: there is nothing to keep aside.
        QVERIFY(!CleanupList::load(dir.filePath(u"missing.json"_qs)).unreadable);
        QVERIFY(loaded.list.save(path, true).ok());
        QCOMPARE(QDir(dir.path()).entryList({u"cleanup.json.unreadable-*"_qs}).size(), 1);
    }

    void aFailedSaveIsReported()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(u"file"_qs);
        // Nobody can create a file below a plain file, so the save fails even for a user whom
        // folder permissions would not stop.
        test::writeFile(blocker, "x"); // a file where the folder should be
        CleanupList list;
        list.add(entry(u"/w/shop"_qs, {trace(u"Fly.io"_qs, u"a"_qs)}));
        const Result<void> saved = list.save(blocker + u"/cleanup.json"_qs, false);
        QVERIFY(!saved.ok());
        QVERIFY(!saved.error().isEmpty());
    }
};

TAVRIN_TEST(CleanupListTest)
#include "CleanupListTest.moc"
