/*
 * Checks the status block kept in each project's note: how its values are composed, which projects
 * get a job, and when writeBlocks may change a file. The first tests need no files, since they
 * pass rows, finds and an index built in memory. The later ones write real notes and set their
 * change times, because writeBlocks leaves a note alone that was saved shortly before. The current
 * time is an argument throughout, so waiting is simulated by passing a later one.
 */
#include "Tavrin/Callouts/VaultStatus.h"
#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultWriter.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using VaultStatus::StatusBlockJob;

// The macro specializes a Qt template, so it stands outside every namespace and names the type in
// full. It lets describesDecisions carry decisions in a test column.
Q_DECLARE_METATYPE(tavrin::PortfolioDecision)

namespace {

const QDateTime statusNow(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

// decidedAt is plain text, not a date, so a test can also pass something that cannot be parsed.
PortfolioDecision statusDecision(PortfolioDecision::Verdict verdict, const QString& decidedAt = {},
                                 std::optional<QString> into = std::nullopt)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.decidedAt = decidedAt;
    decision.mergeInto = std::move(into);
    return decision;
}

// The defaults describe a new text find; the counting test varies one property at a time from
// there.
Find statusFind(const QString& project, std::optional<ZurufType> type, Find::Kind kind = Find::Kind::Text,
                Find::Status status = Find::Status::New)
{
    Find find;
    find.id = QUuid::createUuid();
    find.project = project;
    find.type = type;
    find.kind = kind;
    find.status = status;
    return find;
}

// Sets a file's change time, as a save by the user at that moment would.
void touchNote(const QString& path, const QDateTime& at)
{
    // ReadWrite keeps the content, whereas WriteOnly alone would empty the file. The file has to
    // be open for setFileTime to work.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(at, QFileDevice::FileModificationTime));
}

} // namespace

class VaultStatusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void describesDecisions_data()
    {
        QTest::addColumn<PortfolioDecision>("decision");
        QTest::addColumn<QString>("text");
        using V = PortfolioDecision::Verdict;
        // A date that cannot be parsed is left out, and the verdict is still shown.
        QTest::newRow("park, no date") << statusDecision(V::Park, u"not a date"_qs) << u"Park"_qs;
        QTest::newRow("merge") << statusDecision(V::Merge, {}, u"App2"_qs) << u"Merge → App2"_qs;
        QTest::newRow("stop with date") << statusDecision(V::Stopp, u"2026-12-01T12:00:00Z"_qs)
                                        << u"Stop (since Dec 1, 2026) — candidate for the archive"_qs;
        QTest::newRow("continue") << statusDecision(V::Weiter) << u"Continue"_qs;
    }
    void describesDecisions()
    {
        QFETCH(PortfolioDecision, decision);
        QFETCH(QString, text);
        QCOMPARE(VaultStatus::decisionText(decision), text);
    }

    void countsOpenCallouts()
    {
        const QString app = u"/w/app"_qs;
        const std::vector<Find> finds{statusFind(app, ZurufType::Idee),
                                      statusFind(app, std::nullopt), // plain text
                                      statusFind(app, std::nullopt, Find::Kind::Url), // untyped link: no
                                      statusFind(app, ZurufType::Frage, Find::Kind::Url), // typed link find: yes
                                      statusFind(app, ZurufType::Link), // resource: no
                                      statusFind(app, ZurufType::Merken), // resource: no
                                      statusFind(app, ZurufType::Idee, Find::Kind::Text, Find::Status::Archived),
                                      statusFind(app, ZurufType::Idee, Find::Kind::Text, Find::Status::Used),
                                      statusFind(app, ZurufType::Idee, Find::Kind::Text, Find::Status::Reviewed),
                                      statusFind(u"/w/other"_qs, ZurufType::Idee)};
        // The plain idea, the untyped text and the typed link make three. The fourth comes from
        // the ideas that are no longer new, so exactly one of Archived, Used and Reviewed still
        // counts as open.
        QCOMPARE(VaultStatus::openCallouts(finds, app), 4);
    }

    void composesTheStand()
    {
        FolderCache bare;
        bare.path = u"/w/app"_qs;
        // No record: no decision and no activity, the goal and count as usual.
        const VaultWriter::Stand plain = VaultStatus::stand(
            bare, VaultStatus::OpenGoal{u"Ship"_qs, QDateTime(QDate(2026, 12, 20), QTime(12, 0))},
            {statusFind(bare.path, ZurufType::Idee)}, statusNow);
        QCOMPARE(
            plain,
            (VaultWriter::Stand{std::nullopt, u"Ship — due Dec 20, 2026"_qs, std::nullopt, 1, {}, u"2026-12-15"_qs}));
        FolderCache row = bare;
        // Until here the row had no data, so its members could not be set; emplace creates the
        // empty record first.
        row.data.emplace();
        row.data->decision = statusDecision(PortfolioDecision::Verdict::Park);
        row.data->git.lastCommitDate = u"2026-12-02T10:00:00Z"_qs;
        row.data->git.hasUncommittedChanges = true;
        const VaultWriter::Stand full = VaultStatus::stand(row, std::nullopt, {}, statusNow);
        QCOMPARE(full.decision, std::optional(u"Park"_qs));
        QCOMPARE(full.activity, std::optional(u"last commit on Dec 2, 2026, uncommitted changes"_qs));
        // Without a readable commit date the whole activity is absent, even though the uncommitted
        // changes are still flagged.
        row.data->git.lastCommitDate = u"yesterday"_qs;
        QCOMPARE(VaultStatus::stand(row, std::nullopt, {}, statusNow).activity, std::nullopt);
    }

    void stampsTheUtcDay()
    {
        // 00:30 in Tokyo is still the day before in UTC.
        const QDateTime tokyo(QDate(2026, 12, 16), QTime(0, 30), QTimeZone("Asia/Tokyo"));
        // Tokyo is nine hours ahead, so 00:30 on the 16th is 15:30 on the 15th in UTC.
        QCOMPARE(VaultStatus::stand(FolderCache{}, std::nullopt, {}, tokyo).day, u"2026-12-15"_qs);
    }

    void makesJobsForEnabledProjectsWithNotes()
    {
        ObsidianVault::Index index;
        index.root = u"/v"_qs;
        index.projectNotes.insert(u"/w/a"_qs, ObsidianVault::Note{u"A"_qs, u"10 Projekte/A.md"_qs, u"Projekt"_qs});
        index.projectNotes.insert(u"/w/b"_qs, ObsidianVault::Note{u"B"_qs, u"10 Projekte/B.md"_qs, u"Projekt"_qs});
        std::vector<FolderCache> rows(3);
        // Only the first row passes: the second is disabled and the third has no note in the
        // index. The trailing slash must not prevent the match with "/w/a".
        rows[0].path = u"/w/a/"_qs;
        rows[1].path = u"/w/b"_qs;
        rows[1].enabled = false;
        rows[2].path = u"/w/c"_qs;
        const std::vector<StatusBlockJob> jobs = VaultStatus::jobs(rows, index, {}, {}, statusNow);
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].notePath, u"/v/10 Projekte/A.md"_qs);
        QCOMPARE(jobs[0].title, u"A"_qs);
        // The job keeps the path as the row spells it, slash included; normalizing serves the
        // lookup only.
        QCOMPARE(jobs[0].projectPath, u"/w/a/"_qs);
    }

    void dropsOnlyTheDateLines()
    {
        // The line break goes with the line, so neither a blank line in the middle nor a break at
        // the end remains.
        QCOMPARE(VaultStatus::withoutStandDate(u"a\n- Updated: x\nb\n- Updated: y"_qs), u"a\nb"_qs);
    }

    void writesBlocksOnlyWhenMoreThanTheDayChanged()
    {
        QTemporaryDir root;
        const QString note = root.path() + u"/App.md"_qs;
        const QString project = root.path() + u"/app"_qs;
        test::writeFile(project + u"/STATE.md"_qs, "## Übergabe\nfirst\nsecond\n");
        test::writeFile(note, "# App\n");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Makes the note five minutes old. Freshly written, it would fall under the two-minute
        // rule and the first call would skip it.
        touchNote(note, now.addSecs(-300));
        StatusBlockJob job{project, note, u"App"_qs, VaultWriter::Stand{u"Park"_qs, {}, {}, 2, {}, u"2026-12-15"_qs}};
        QCOMPARE(VaultStatus::writeBlocks({job}, now), 1);
        const QString written = QString::fromUtf8(test::readFile(note));
        // The job's stand holds no hand-over. The quoted lines come from STATE.md in the project
        // folder, read while the block is written.
        QVERIFY(
            written.contains(u"- Open callouts: 2\n- Last hand-over (from `STATE.md`):\n  > first\n  > second\n"_qs));

        // Only the day differs: not rewritten, not counted.
        touchNote(note, now.addSecs(-300));
        job.stand.day = u"2026-12-16"_qs;
        QCOMPARE(VaultStatus::writeBlocks({job}, now), 0);
        QCOMPARE(QString::fromUtf8(test::readFile(note)), written);

        // Saved by the user 30 s ago: left alone until two minutes have passed.
        job.stand.openZurufe = 3;
        touchNote(note, now.addSecs(-30));
        QCOMPARE(VaultStatus::writeBlocks({job}, now), 0);
        // 100 seconds later the save is 130 seconds old, past the limit of 120, and the same job
        // is written.
        QCOMPARE(VaultStatus::writeBlocks({job}, now.addSecs(100)), 1);
        QVERIFY(QString::fromUtf8(test::readFile(note)).contains(u"- Open callouts: 3\n"_qs));
    }

    void aChangeMadeWhileTheBlockIsWrittenWins()
    {
        QTemporaryDir root;
        const QString note = root.path() + u"/App.md"_qs;
        test::writeFile(note, "# App\n");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        touchNote(note, now.addSecs(-300));
        const StatusBlockJob job{root.path(), note, u"App"_qs, VaultWriter::Stand{{}, {}, {}, 1, {}, u"2026-12-15"_qs}};
        const QByteArray usersText = "# App\nTyped just now\n";
        // The callback runs after the note was read and before it is replaced, which is the moment
        // a user's save could be lost. Since it restores the same change time, comparing times
        // would notice nothing; the content has to be compared.
        const int written = VaultStatus::writeBlocks({job}, now, {}, [&](const StatusBlockJob&) {
            test::writeFile(note, usersText);
            touchNote(note, now.addSecs(-300)); // even with the old change time
        });
        QCOMPARE(written, 0);
        QCOMPARE(test::readFile(note), usersText);
    }

    void skipsUnreadableNotes()
    {
        QTemporaryDir root;
        // The folder exists but the note does not. It must not be created, as a project's block
        // belongs only in a note that is already there.
        const StatusBlockJob missing{root.path(), root.path() + u"/Gone.md"_qs, u"Gone"_qs, {}};
        QCOMPARE(VaultStatus::writeBlocks({missing}, statusNow), 0);
        QVERIFY(!QFile::exists(missing.notePath));
    }
};

TAVRIN_TEST(VaultStatusTest)
#include "VaultStatusTest.moc"
