/*
 * Checks the path of an offer for old session logs or an idle temporary folder, from finding it
 * through the recheck to the removal. The tests write small trees into the test home, set their
 * times by hand and pass the current moment as an argument, so age limits can be met to the
 * second. init() points TMPDIR at a fresh folder, and cleanup() puts the old value back and
 * deletes the agents' log folders. Times have to be stamped after the last write, because writing
 * renews them.
 */
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "Tavrin/DevSpace/OfferRemoval.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QTimeZone>
#include <QtTest>

#include <unistd.h>
#include <utime.h>

using namespace tavrin;

namespace {

// Sets access and modification time in whole seconds. utime follows links and would change their
// targets, so trees that contain links are stamped with stampOwnTimes instead.
void ageTree(const QString& folder, const QDateTime& when)
{
    const utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (walk.hasNext())
        paths.append(walk.next());
    paths.append(folder);
    for (const QString& path : paths)
        utime(QFile::encodeName(path).constData(), &times);
}

// Every entry of the tree and the folder itself stamped `when`, links by their own times and
// never followed.
void stampOwnTimes(const QString& folder, const QDateTime& when)
{
    // The System flag brings in entries the other filters pass over, such as links whose target is
    // missing.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        test::stampFile(walk.next(), when);
    // The folder comes last, so nothing done to its entries can renew its time afterwards.
    test::stampFile(folder, when);
}

DiskOffer logOfferOf(DiskOffer::Kind kind, const QString& key, const QStringList& files = {})
{
    // The size of 10 bytes is made up. It shows up again where a removal reports the size of the
    // offer rather than what lay on disk.
    DiskOffer offer = DiskOffer::made(kind, key, u"t"_qs, {}, 10, DevSpace::Tier::wahrscheinlich, u"system"_qs);
    offer.files = files;
    return offer;
}

} // namespace

// The agents' old session logs and the user's idle temporary folders: found, checked again
// right before removal (nothing changed, nothing open) and removed only inside their roots.
class SessionLogOffersTest : public QObject {
    Q_OBJECT

    QByteArray m_tempDir;
    // The test's own temporary folder, while m_tempDir keeps the TMPDIR found before the test.
    QString m_temp;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, and cleanup() after it, also
    // when the test failed.
    void init()
    {
        m_tempDir = qgetenv("TMPDIR");
        m_temp = test::homeDir() + u"/tmp"_qs;
        QDir(m_temp).removeRecursively();
        QDir().mkpath(m_temp);
        qputenv("TMPDIR", QFile::encodeName(m_temp));
    }
    void cleanup()
    {
        // qgetenv gives an empty array for an unset variable, so an empty value is restored by
        // unsetting it.
        if (m_tempDir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tempDir);
        QDir(test::homeDir() + u"/.claude"_qs).removeRecursively();
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
    }

    void oldLogsOutsideOpenSessionsAndMemory()
    {
        // Every file it judges is stamped from this moment.
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        const QString root = test::homeDir() + u"/.claude/projects"_qs;
        // oldTranscripts takes open sessions as encoded folder names, while transcripts takes
        // their plain paths.
        const QString open = ClaudeActivity::encodedDirName(u"/w/open"_qs);
        for (const QString& file : {u"-w-app/a.jsonl"_qs, u"-w-app/memory/m.jsonl"_qs, u"-w-app/notes.txt"_qs,
                                    QString(open + u"/b.jsonl"_qs), u"-w-app/edge.jsonl"_qs})
            test::writeFile(root + u'/' + file, "{}");
        ageTree(root, now.addDays(-40));
        // 2,592,000 seconds are 30 days, so this log has exactly the age of the limit and does not
        // yet count as old.
        const utimbuf edge{now.addSecs(-2'592'000).toSecsSinceEpoch(), now.addSecs(-2'592'000).toSecsSinceEpoch()};
        utime(QFile::encodeName(root + u"/-w-app/edge.jsonl"_qs).constData(), &edge);
        const SessionLogOffers::OldLogs logs = SessionLogOffers::oldTranscripts(root, {open}, now.addSecs(-2'592'000));
        // One of five files is left: the others lie in memory/, are no .jsonl, belong to the open
        // session or sit on the limit.
        QCOMPARE(logs.files, QStringList{root + u"/-w-app/a.jsonl"_qs});
        // The logs are old enough here but hold a few bytes, too little for an offer.
        QVERIFY(SessionLogOffers::transcripts({u"/w/open"_qs}, test::homeDir(), now).empty());
        test::allocateFile(root + u"/-w-app/big.jsonl"_qs, 50'000'000);
        // 40 MB of old logs from the other agent bring no offer, while the 50 MB above do.
        test::allocateFile(test::homeDir() + u"/.codex/sessions/2025/s.jsonl"_qs, 40'000'000);
        // This ages edge.jsonl to 40 days as well. The count below is therefore 3: a, edge and
        // big.
        ageTree(test::homeDir() + u"/.claude"_qs, now.addDays(-40));
        ageTree(test::homeDir() + u"/.codex"_qs, now.addDays(-40));
        const std::vector<DiskOffer> offers = SessionLogOffers::transcripts({u"/w/open"_qs}, test::homeDir(), now);
        QCOMPARE(offers.size(), std::size_t(1));
        QCOMPARE(offers.front().title, u"Claude Code: Old Session Logs"_qs);
        QVERIFY(offers.front().detail.startsWith(u"3 logs older than 30 days"_qs));
        QVERIFY(offers.front().detail.endsWith(u"Tavrin keeps its token totals"_qs));
    }

    void logRemovalKeepsToItsOwnFiles()
    {
        const QString root = test::homeDir() + u"/.claude/projects"_qs;
        for (const QString& file : {u"p/old.jsonl"_qs, u"p/memory/m.jsonl"_qs, u"p/old.txt"_qs, u"p/new.jsonl"_qs})
            test::writeFile(root + u'/' + file, QByteArray(4096, 'l'));
        // The removal judges age by the moment it is handed; the fresh log is stamped by it, not left
        // to the kernel's clock.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        ageTree(root + u"/p"_qs, now.addDays(-40));
        // Written after the tree was aged, otherwise this log would be 40 days old too.
        test::writeFile(root + u"/p/new.jsonl"_qs, "fresh");
        test::stampFile(root + u"/p/new.jsonl"_qs, now);
        QTemporaryDir elsewhere;
        test::writeFile(elsewhere.path() + u"/x.jsonl"_qs, "x");
        ageTree(elsewhere.path(), now.addDays(-40));
        // The offer lists more than may go. Just the first file is an old log under the root and
        // outside memory/; the rest have to survive even though they are named.
        const QStringList files{root + u"/p/old.jsonl"_qs, root + u"/p/memory/m.jsonl"_qs, root + u"/p/old.txt"_qs,
                                root + u"/p/new.jsonl"_qs, elsewhere.path() + u"/x.jsonl"_qs};
        // The key is a folder outside the agents' log roots, so nothing is removed, not even the
        // old log that does lie below it.
        QCOMPARE(OfferRemoval::remove(logOfferOf(DiskOffer::Kind::transcripts, elsewhere.path(), files),
                                      test::homeDir(), now)
                     .bytes,
                 qint64(0));
        // The same list with the right root frees the 4096 bytes of old.jsonl; disk blocks may
        // make it more.
        QVERIFY(OfferRemoval::remove(logOfferOf(DiskOffer::Kind::transcripts, root, files), test::homeDir(), now).bytes
                >= 4096);
        QVERIFY(!QFileInfo::exists(root + u"/p/old.jsonl"_qs));
        for (const QString& kept : files.mid(1))
            QVERIFY2(QFileInfo::exists(kept), qPrintable(kept));
    }

    void tempFoldersOfTheUser()
    {
        const uint uid = ::getuid();
        const QString scratch = m_temp + u"/claude-"_qs + QString::number(uid);
        QDir().mkpath(m_temp + u"/left"_qs);
        QDir().mkpath(scratch + u"/-w-app/run1"_qs);
        QDir().mkpath(scratch + u"/-w-other/run2"_qs);
        test::writeFile(m_temp + u"/file.txt"_qs, "x");
        // The user's scratch folder is not listed itself but by the runs two levels down, one per
        // project and session. Other folders stand for themselves, and the plain file is left out.
        QCOMPARE(SessionLogOffers::tempFolderPaths(m_temp, uid),
                 (QStringList{scratch + u"/-w-app/run1"_qs, scratch + u"/-w-other/run2"_qs, m_temp + u"/left"_qs}));
        // The open project /w/app is recognised by the folder name -w-app.
        QVERIFY(SessionLogOffers::scratchOfOpenSession(scratch + u"/-w-app/run1"_qs, {u"/w/app"_qs}, uid, m_temp));
        QVERIFY(!SessionLogOffers::scratchOfOpenSession(scratch + u"/-w-other/run2"_qs, {u"/w/app"_qs}, uid, m_temp));
        // The name fits the open project, but the folder carries another user's number and is not
        // matched.
        QVERIFY(!SessionLogOffers::scratchOfOpenSession(
            m_temp + u"/claude-"_qs + QString::number(uid + 1) + u"/-w-app"_qs, {u"/w/app"_qs}, uid, m_temp));
    }

    void aRestartIsNamedOnlyWhereItClearsTheFolder_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("detail");
        QTest::newRow("tmpfs")
            << true << u"temp folder · last change 2 days ago · nothing has it open · a restart removes it too"_qs;
        QTest::newRow("disk") << false << u"temp folder · last change 2 days ago · nothing has it open"_qs;
    }
    void aRestartIsNamedOnlyWhereItClearsTheFolder()
    {
        QFETCH(bool, cleared);
        QFETCH(QString, detail);
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        QCOMPARE(SessionLogOffers::tempFolderDetail(now.addDays(-2), now, cleared), detail);
        // /proc is no tmpfs on any system: a restart is not promised there.
        QVERIFY(!SessionLogOffers::clearedOnRestart(u"/proc"_qs));
    }

    // A temp folder is judged idle by its own entries: a link by its own time, never by the file
    // or folder it points to, which may be anyone's and changed for reasons of its own.
    void aTempFolderIsJudgedByItsOwnEntries_data()
    {
        QTest::addColumn<bool>("targetIsFolder");
        QTest::addColumn<bool>("targetChangedNow");
        QTest::addColumn<bool>("linkMadeNow");
        QTest::addColumn<bool>("idle");
        QTest::newRow("a link to a file changed just now") << false << true << false << true;
        QTest::newRow("a link to a folder changed just now") << true << true << false << true;
        // Making the link is a change inside the folder, however old its target is.
        QTest::newRow("a link made just now to an old file") << false << false << true << false;
    }
    void aTempFolderIsJudgedByItsOwnEntries()
    {
        QFETCH(bool, targetIsFolder);
        QFETCH(bool, targetChangedNow);
        QFETCH(bool, linkMadeNow);
        QFETCH(bool, idle);
        const test::ToolFolder tools;
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        const QDateTime old = now.addDays(-5);
        const QString left = m_temp + u"/left"_qs;
        // 210 MB are enough for an offer, as the two idle rows show, so the third row lacks one
        // because of its times alone.
        test::allocateFile(left + u"/data.bin"_qs, 210'000'000);
        const QString target = test::homeDir()
            + (targetIsFolder ? u"/elsewhere/folder"_qs : u"/elsewhere/notes.txt"_qs);
        if (targetIsFolder)
            test::writeFile(target + u"/inside.txt"_qs, "x");
        else
            test::writeFile(target, "x");
        QVERIFY(QFile::link(target, left + u"/link"_qs));
        // Comes after the link is made, since a new entry renews the folder's time. In the third
        // row the link alone is then stamped anew.
        stampOwnTimes(left, old);
        if (linkMadeNow)
            test::stampFile(left + u"/link"_qs, now);
        // An unchanged target is 35 days old, older than the folder itself, so it cannot be what
        // makes a row busy.
        stampOwnTimes(test::homeDir() + u"/elsewhere"_qs, targetChangedNow ? now : old.addDays(-30));

        const std::vector<DiskOffer> offers = SessionLogOffers::tempFolders({}, {}, now);
        const bool offered = std::any_of(offers.begin(), offers.end(),
                                         [&left](const DiskOffer& offer) { return offer.key == left; });
        QCOMPARE(offered, idle);
        const OfferRecheck::Context context{{}, {}, now, test::homeDir(), {}};
        // The recheck has to reach the same verdict as the search, or an offer would be refused
        // right after it was made.
        QCOMPARE(OfferRecheck::recheck(logOfferOf(DiskOffer::Kind::tempFolder, left), context),
                 idle ? std::nullopt : std::optional(u"changed in the meantime"_qs));
        QVERIFY(QFileInfo::exists(target));
        // cleanup() does not know the folder elsewhere, so it is deleted here before the next row
        // uses it again. Removing left takes the link and not its target.
        QVERIFY(QDir(left).removeRecursively());
        QVERIFY(QDir(test::homeDir() + u"/elsewhere"_qs).removeRecursively());
    }

    void tempFolderRecheckAndRemoval()
    {
        const test::ToolFolder tools;
        const QString left = m_temp + u"/left"_qs;
        test::writeFile(left + u"/data.bin"_qs, QByteArray(4096, 'd'));
        // The recheck's moment; the folder was written just then.
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        ageTree(left, now);
        OfferRecheck::Context context{{}, {}, now, test::homeDir(), {}};
        const DiskOffer offer = logOfferOf(DiskOffer::Kind::tempFolder, left);
        QCOMPARE(OfferRecheck::recheck(offer, context), std::optional(u"changed in the meantime"_qs));
        // 259,200 seconds are 3 days, which is long enough to count as idle.
        ageTree(left, now.addSecs(-259'200));
        {
            // The file stays open until the end of this block. The same recheck passes right after
            // it, so the open file was the one obstacle.
            QFile held(left + u"/data.bin"_qs);
            QVERIFY(held.open(QIODevice::ReadOnly));
            QCOMPARE(OfferRecheck::recheck(offer, context), std::optional(u"something has it open"_qs));
        }
        QCOMPARE(OfferRecheck::recheck(offer, context), std::nullopt);
        QCOMPARE(OfferRecheck::recheck(logOfferOf(DiskOffer::Kind::tempFolder, m_temp + u"/gone"_qs), context),
                 std::optional(u"no longer there"_qs));
        // The temporary folder as a whole is not a valid target: nothing is freed and its content
        // stays.
        QCOMPARE(OfferRemoval::remove(logOfferOf(DiskOffer::Kind::tempFolder, m_temp), test::homeDir(), now).bytes,
                 qint64(0));
        QVERIFY(QFileInfo::exists(left));
        // 10 is the size written into the offer, not the 4096 bytes of data.bin.
        QCOMPARE(OfferRemoval::remove(offer, test::homeDir(), now).bytes, qint64(10));
        QVERIFY(!QFileInfo::exists(left));
    }
};

TAVRIN_TEST(SessionLogOffersTest)
#include "SessionLogOffersTest.moc"
