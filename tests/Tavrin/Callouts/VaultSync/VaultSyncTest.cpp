/*
 * Runs the vault sync against temporary stores and folders and checks what it reads, writes and
 * reports. A test usually sets the vault folder and the write permission in the store's config,
 * awaits a refresh, and then looks at the index, the summary and the files. Some tests build a
 * VaultSync of their own, while others go through the one that CalloutStore owns, which follows
 * that slice's callouts. The record of exported callouts sits at one path shared by all tests, so
 * it is rewritten before each of them.
 */
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/VaultExportRecord.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;
using test::StoreFixture;

namespace {

// Changes a copy of the current config and hands it back, so the other settings keep their values.
// No path means that no vault folder is chosen, which is different from a folder that does not
// exist.
void configureVault(WibbeltStore& store, std::optional<QString> path, bool write)
{
    WibbeltConfig config = store.state().config;
    config.vaultPath = std::move(path);
    config.vaultWriteEnabled = write;
    store.setConfig(config);
}

// Each call makes a new id, so two callouts with the same title still count as different ones. The
// capture time decides whether the callout is due, measured against the start in the export
// record.
Find syncCallout(const QString& title, const QDateTime& capturedAt)
{
    Find find;
    find.id = QUuid::createUuid();
    find.source = u"iphone"_qs;
    find.title = title;
    find.rawValue = title;
    find.type = ZurufType::Idee;
    find.capturedAt = capturedAt;
    return find;
}

// A web link from the phone, due for filing.
Find syncLink(const QString& url)
{
    Find link = syncCallout(u"A page"_qs, QDateTime::currentDateTimeUtc().addSecs(-60));
    link.kind = Find::Kind::Url;
    link.type = ZurufType::Link;
    link.rawValue = url;
    return link;
}

// Sorted by name, so that comparisons do not depend on the file system's order. A missing inbox
// gives an empty list.
QStringList syncInbox(const QString& vault)
{
    return QDir(vault + u"/00 Eingang"_qs).entryList(QDir::Files, QDir::Name);
}

} // namespace

class VaultSyncTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Without it, what an earlier
    // test left in the record would decide which callouts the next one files.
    void init()
    {
        QFile::remove(VaultExportRecord::path());
        // Every callout captured from an hour ago on is due.
        test::writeFile(VaultExportRecord::path(),
                        VaultExportRecord{QDateTime::currentDateTimeUtc().addSecs(-3600), {}}.toJson());
    }

    void summarises_data()
    {
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("callouts");
        QTest::addColumn<QString>("text");
        // The two counts choose their noun forms separately: 0 and 2 take the plural, 1 the
        // singular. The hour is on the twelve-hour clock, so 13:05 reads 1:05 PM.
        QTest::newRow("one callout") << 0 << 1 << u"1:05 PM: updated 0 project notes, filed 1 callout"_qs;
        QTest::newRow("one note, two callouts") << 1 << 2 << u"1:05 PM: updated 1 project note, filed 2 callouts"_qs;
    }
    void summarises()
    {
        QFETCH(int, notes);
        QFETCH(int, callouts);
        QFETCH(QString, text);
        const QDateTime at = QDateTime(QDate(2026, 12, 15), QTime(13, 5)); // local time
        QCOMPARE(VaultSync::summary(at, notes, callouts), text);
    }

    // Three runs of the same VaultSync build on each other: reading only, filing the callout, then
    // updating the project note. Their order matters, since the last run must find the callout
    // already filed.
    void writesTheVaultWhenAllowed()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString vault = fixture.root() + u"/Vault (new)"_qs; // does not exist yet
        const QString project = fixture.root() + u"/app"_qs;
        FolderCache row;
        // The project's path ties the parts together: the cached folder, the callout and later the
        // "Pfad:" line of the project note all carry the same one.
        row.id = QUuid::createUuid();
        row.displayName = u"App"_qs;
        row.path = project;
        store.setCachedFolders({row});
        Find callout = syncCallout(u"Buy a keyboard"_qs, QDateTime::currentDateTimeUtc().addSecs(-60));
        callout.project = project;
        VaultSync sync(store);
        sync.setCallouts([callout] { return std::vector<Find>{callout}; });

        // Reading needs no write permission. A folder that does not exist gives an index with 0
        // notes, but there is no summary, and the folder is not created.
        configureVault(store, vault, false);
        fixture.await(sync.refreshAndSyncVault());
        QVERIFY(sync.vaultIndex());
        QCOMPARE(sync.vaultIndex()->noteCount, 0);
        QCOMPARE(sync.vaultSyncSummary(), std::nullopt);
        QVERIFY(!QDir(vault).exists());

        // With writing allowed, filing creates the missing folders itself. The file name joins the
        // type's label and the title. There is no project note yet, hence 0 updated.
        configureVault(store, vault, true);
        fixture.await(sync.refreshAndSyncVault());
        QCOMPARE(syncInbox(vault), QStringList{u"Idee - Buy a keyboard.md"_qs});
        QVERIFY(sync.vaultSyncSummary()->endsWith(u": updated 0 project notes, filed 1 callout"_qs));

        // The project note gets its block; the filed callout is not filed again.
        test::writeFile(vault + u"/10 Projekte/App.md"_qs, "---\nart: Projekt\n---\nPfad: " + project.toUtf8() + "\n");
        QFile note(vault + u"/10 Projekte/App.md"_qs);
        // ReadWrite keeps the text just written, where WriteOnly alone would empty the file. The
        // change time goes back ten minutes because the sync leaves a freshly changed note alone
        // for a while.
        QVERIFY(note.open(QIODevice::ReadWrite));
        QVERIFY(note.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
        note.close();
        fixture.await(sync.refreshAndSyncVault());
        QVERIFY(sync.vaultSyncSummary()->endsWith(u": updated 1 project note, filed 0 callouts"_qs));
        // Filing does not close a callout: it still counts as open in the block although this run
        // filed none.
        QVERIFY(
            QString::fromUtf8(test::readFile(vault + u"/10 Projekte/App.md"_qs)).contains(u"- Open callouts: 1\n"_qs));
        QCOMPARE(syncInbox(vault).size(), 1);
    }

    void withoutAVaultFolderNothingIsRead()
    {
        StoreFixture fixture;
        configureVault(fixture.store(), std::nullopt, true);
        VaultSync sync(fixture.store());
        fixture.await(sync.refreshAndSyncVault());
        // Without a path there is no index at all, even though writing is allowed; a chosen but
        // missing folder would give an empty one.
        QCOMPARE(sync.vaultIndex(), std::nullopt);
        QCOMPARE(sync.vaultSyncSummary(), std::nullopt);
    }

    void anOlderReadNeverReplacesANewerOne()
    {
        StoreFixture fixture;
        const QString large = fixture.root() + u"/large"_qs;
        // 1500 notes of 20 kB each come to about 30 MB, so that this read is likely to be still
        // under way when the small folder's read ends.
        for (int i = 0; i < 1500; ++i)
            test::writeFile(large + u"/00 Eingang/Note %1.md"_qs.arg(i), QByteArray(20000, 'x') + "[[Other]]");
        const QString small = fixture.root() + u"/small"_qs;
        test::writeFile(small + u"/00 Eingang/Only.md"_qs, "note");
        VaultSync sync(fixture.store());
        configureVault(fixture.store(), large, false);
        // A QCoro::Task starts running when it is called, not when it is awaited, so this read
        // begins while the large folder is still the configured one.
        QCoro::Task<> older = sync.refreshVault();
        configureVault(fixture.store(), small, false);
        fixture.await(sync.refreshVault());
        // The older read has to finish before the checks; otherwise its late result could not show
        // whether it overwrites the newer index.
        fixture.await(std::move(older));
        QVERIFY(sync.vaultIndex());
        QCOMPARE(sync.vaultIndex()->root, small);
        QCOMPARE(sync.vaultIndex()->noteCount, 1);
    }

    void aBurstOfChangesGivesOneRun()
    {
        StoreFixture fixture;
        configureVault(fixture.store(), fixture.root() + u"/vault"_qs, true);
        // The second argument is the quiet time that must pass after the last change before a run
        // starts.
        VaultSync sync(fixture.store(), 1000ms);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> runs;
        connect(&sync, &VaultSync::syncEnded, this, [&] { runs << clock.elapsed(); });
        qint64 last = 0;
        for (int i = 0; i < 3; ++i) {
            // Read before the call, so the measured gap cannot come out shorter than the real one.
            last = clock.elapsed();
            sync.scheduleVaultSync();
            QTest::qWait(100); // the burst's changes come 100 ms apart
        }
        QVERIFY(sync.vaultSyncPending());
        QTRY_VERIFY_WITH_TIMEOUT(!runs.isEmpty(), 5000);
        // Each change must restart the wait. With changes at about 0, 100 and 200 ms, a wait
        // counted from the first would end some 800 ms after the last and fail here. The 10 ms
        // below the quiet time allow for timer inaccuracy.
        QVERIFY2(runs.first() - last >= 990,
                 qPrintable(u"first run %1 ms after the last change"_qs.arg(runs.first() - last)));
        // A second run would come within the quiet time after a change; nothing marks that none will.
        QVERIFY(!QTest::qWaitFor([&runs] { return runs.size() > 1; }, 1200));
    }

    // Through the slice, a link callout's note carries the link text its enrichment kept.
    void aLinkNoteCarriesItsLinkText()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        const QString vault = fixture.root() + u"/vault"_qs;
        configureVault(fixture.store(), vault, true);
        const Find link = syncLink(u"https://example.org/page"_qs);
        // Stored under the callout's id before the sync runs, as the note takes its excerpt from
        // there.
        LinkText{link.rawValue, QDateTime::currentDateTimeUtc(), u"What the page says."_qs, {}, std::nullopt}.save(
            link.id);
        fixture.store().attachOnce<CalloutStore>().setFinds(std::vector<Find>{link});
        fixture.await(callouts.vault().refreshAndSyncVault());
        const QString note = QString::fromUtf8(test::readFile(vault + u"/00 Eingang/Quelle - A page.md"_qs));
        QVERIFY2(note.contains(u"> What the page says."_qs), qPrintable(note));
    }

    // A link filed before anyone read it is read then; its note carries what the page says.
    void aLinkWithoutLinkTextIsReadWhenFiled_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("excerpt");
        // The page's title becomes a line of its own ahead of the body, and both are quoted.
        QTest::newRow("page") << QByteArray("/page") << u"> Title: Fresh page\n> The body."_qs;
        // The stub has no route for this path. An empty excerpt stands for a read that failed: the
        // note then has no excerpt section, and no link text is kept.
        QTest::newRow("missing page") << QByteArray("/gone") << QString();
    }
    void aLinkWithoutLinkTextIsReadWhenFiled()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, excerpt);
        test::HttpStub pages;
        pages.route("/page",
                    test::StubReply{200,
                                    "<html><head><title>Fresh page</title></head><body>The body.</body></html>",
                                    {{"Content-Type", "text/html"}},
                                    0});
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        const QString vault = fixture.root() + u"/vault"_qs;
        configureVault(fixture.store(), vault, true);
        const Find link = syncLink(u"http://127.0.0.1:%1"_qs.arg(pages.port()) + QString::fromLatin1(path));
        // The stub listens on the loopback address at a port known only at run time, so the link
        // reader is told of both before the sync starts fetching.
        callouts.capture().links().alsoReach({{QHostAddress(QHostAddress::LocalHost), pages.port()}});
        fixture.store().attachOnce<CalloutStore>().setFinds(std::vector<Find>{link});
        fixture.await(callouts.vault().refreshAndSyncVault());
        // One request in either row: a page that cannot be read is not asked for again within the
        // run.
        QCOMPARE(pages.requests().size(), 1);
        const QString note = QString::fromUtf8(test::readFile(vault + u"/00 Eingang/Quelle - A page.md"_qs));
        // The link is filed even if its page is missing; only the excerpt is left out.
        QVERIFY2(note.startsWith(u"---"_qs), qPrintable(note));
        QCOMPARE(note.contains(u"## Excerpt From the Source"_qs), !excerpt.isEmpty());
        if (!excerpt.isEmpty())
            QVERIFY2(note.contains(excerpt), qPrintable(note));
        QCOMPARE(LinkText::load(link.id).has_value(), !excerpt.isEmpty());
    }

    void theSliceFollowsItsCallouts()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        QVERIFY(!callouts.vault().vaultSyncPending());
        // Setting the callouts is enough to schedule a run, without any call to the sync itself.
        // Only the pending flag is checked, and the run is not awaited.
        fixture.store().attachOnce<CalloutStore>().setFinds(
            std::vector<Find>{syncCallout(u"x"_qs, QDateTime::currentDateTimeUtc())});
        QVERIFY(callouts.vault().vaultSyncPending());
    }
};

TAVRIN_TEST(VaultSyncTest)
#include "VaultSyncTest.moc"
