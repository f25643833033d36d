/*
 * Checks how a project's .wibbelt file is read into a ProjectRecord and how its rorarodor block is
 * rewritten through WibbeltFile. The tests put a file with chosen content into a temporary folder,
 * load or update it, and compare the fields, the failure kind or the bytes left on disk. Updates
 * go through one helper that sets a fixed idea id and hands back the kind of a refusal. A refused
 * update must leave the file as it was, and a successful one must keep the members it does not
 * own. The last test adds a second thread to check that an update waits for the project lock.
 */
#include "portfolio-library/ProjectRecord.h"
#include "portfolio-library/WibbeltFile.h"

#include "common/FileLock.h"
#include "common/Json.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/portfolio/PortfolioFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

using namespace tavrin;

namespace {

using Kind = WibbeltFile::Failure::Kind;

// Gives nullopt when the update went through, so a test states success by comparing with
// std::nullopt. Other exceptions than Failure pass through to the caller. The flag create says
// whether a missing .wibbelt may be made; it does not allow an unreadable one to be replaced.
std::optional<Kind> updateFailure(const QString& project, bool create)
{
    try {
        WibbeltFile::updateRorarodor(project, create, [](Rorarodor& loop) { loop.ideaId = QStringLiteral("idea-1"); });
    } catch (const WibbeltFile::Failure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

} // namespace

class RecordAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("scoring impact") << QByteArray("{\"scoring\":{\"impact\":7}}") << "impact"
                                        << "7";
        // The quoted "7" is not read as a number, so the 5 under scoring is what shows.
        QTest::newRow("report text falls back")
            << QByteArray("{\"report\":{\"impact\":\"7\"},\"scoring\":{\"impact\":5}}") << "impact"
            << "5";
        // Cut, not rounded: 6.8 gives 6, where rounding would give 7.
        QTest::newRow("fraction cut") << QByteArray("{\"report\":{\"impact\":6.8}}") << "impact"
                                      << "6";
        // Numbers and booleans stand in for each other: true reads as 1 here, and 1 reads as true
        // in the next row. Text does not, so "yes" leaves the project Undecided.
        QTest::newRow("stale days from boolean") << QByteArray("{\"git\":{\"stale_days\":true}}") << "staleDays"
                                                 << "1";
        QTest::newRow("retired 1") << QByteArray("{\"retired\":1}") << "status"
                                   << "Retired";
        QTest::newRow("retired yes") << QByteArray("{\"retired\":\"yes\"}") << "status"
                                     << "Undecided";
        QTest::newRow("empty landing") << QByteArray("{\"landing_url\":\"\"}") << "landing"
                                       << "none";
        // Just the empty string counts as no landing page; a blank is not trimmed and comes back
        // as it is.
        QTest::newRow("blank landing") << QByteArray("{\"landing_url\":\" \"}") << "landing"
                                       << " ";
        // A decision that is no object is passed over instead of making the whole record
        // unreadable, so the frozen flag decides.
        QTest::newRow("decision as text") << QByteArray("{\"decision\":\"park\",\"frozen\":true}") << "status"
                                          << "Frozen";
        QTest::newRow("frozen beats verdict")
            << QByteArray("{\"frozen\":true,\"decision\":{\"verdict\":\"weiter\"}}") << "status"
            << "Frozen";
        QTest::newRow("parked") << QByteArray("{\"decision\":{\"verdict\":\"park\"}}") << "status"
                                << "Parked";
        // Noon UTC falls on Mar 1 in time zones up to eleven hours either side, so the expected
        // day does not hang on the zone of the machine there.
        QTest::newRow("parked until") << QByteArray(
            "{\"decision\":{\"verdict\":\"park\",\"review_at\":\"2025-03-01T12:00:00Z\"}}")
                                      << "status"
                                      << "Parked until Mar 1, 2025";
        QTest::newRow("merge into") << QByteArray("{\"decision\":{\"verdict\":\"merge\",\"merge_into\":\"core\"}}")
                                    << "status"
                                    << "Merge → core";
        // "Park" with a capital is not the verdict "park", so the status comes from the retired
        // flag.
        QTest::newRow("verdict case matters")
            << QByteArray("{\"retired\":true,\"decision\":{\"verdict\":\"Park\"}}") << "status"
            << "Retired";
        QTest::newRow("next action order")
            << QByteArray("{\"report\":{\"ai_suggestion\":\"c\"},\"scoring\":{\"ai_suggestion\":\"b\"}}") << "next"
            << "b";
        QTest::newRow("loop landing wins")
            << QByteArray("{\"landing_url\":\"https://a\",\"rorarodor\":{\"landing_url\":\"https://b\",\"rounds\":[]}}")
            << "landing"
            << "https://b";
        // A loop that is text has no landing page to offer, and the one of the record itself is
        // used.
        QTest::newRow("loop as text") << QByteArray("{\"landing_url\":\"https://a\",\"rorarodor\":\"x\"}") << "landing"
                                      << "https://a";
        QTest::newRow("demand") << QByteArray("{\"report\":{\"demand\":{\"demand_score\":61,\"verdict\":\"maybe\"}}}")
                                << "demand"
                                << "61 maybe";
    }
    void summary()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        test::writeFile(dir.path() + "/.wibbelt", record);
        const auto loaded = ProjectRecord::load(dir.path());
        QVERIFY(loaded);
        QCOMPARE(loaded->path, dir.path());
        // A missing number becomes "none", so that it cannot be mistaken for a 0.
        auto number = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("none"); };
        QString actual;
        if (field == "impact")
            actual = number(loaded->impact);
        else if (field == "staleDays")
            actual = number(loaded->staleDays);
        else if (field == "status")
            actual = loaded->statusLabel();
        else if (field == "landing")
            actual = loaded->effectiveLandingUrl().value_or("none");
        else if (field == "next")
            actual = loaded->nextAction.value_or("none");
        else if (field == "demand")
            actual = number(loaded->demand->score) + " " + loaded->demand->verdict.value_or("none");
        QCOMPARE(actual, expected);
    }

    void unreadableRecords_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Valid JSON, but not an object: it is refused in the same way as the broken text of the
        // next row.
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("broken") << QByteArray("{\"a\":");
    }
    void unreadableRecords()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        test::fixture::gitInit(dir.path());
        test::writeFile(dir.path() + "/.wibbelt", content);
        QVERIFY(!ProjectRecord::load(dir.path()));
        // Creation is allowed here, yet it applies to a missing file alone: content that cannot be
        // parsed is neither replaced by a skeleton nor touched.
        QCOMPARE(updateFailure(dir.path(), true), std::optional(Kind::unreadable));
        QCOMPARE(test::readFile(dir.path() + "/.wibbelt"), content);
    }

    // A record that is a link is neither read nor written by the server either, wherever it points.
    void aLinkedRecordIsRefused_data()
    {
        QTest::addColumn<QByteArray>("target"); // empty: the link dangles
        QTest::newRow("to a shell profile") << QByteArray("export PATH\n");
        QTest::newRow("to a readable record") << QByteArray(R"({"scoring":{}})");
        QTest::newRow("to nothing yet") << QByteArray();
    }
    void aLinkedRecordIsRefused()
    {
        QFETCH(QByteArray, target);
        QTemporaryDir home;
        const QString repository = home.filePath("code/clone");
        QVERIFY(QDir().mkpath(repository));
        test::fixture::gitInit(repository);
        const QString profile = home.filePath(".bashrc");
        if (!target.isEmpty())
            test::writeFile(profile, target);
        // The target is relative to the folder that holds the link: from code/clone two levels up
        // is the home, so it names the profile above.
        QVERIFY(QFile::link("../../.bashrc", repository + "/.wibbelt"));
        QVERIFY(!ProjectRecord::load(repository));
        QVERIFY(!WibbeltFile::readRorarodor(repository));
        QCOMPARE(updateFailure(repository, true), std::optional(Kind::link));
        // In the dangling case an update that followed the link would create the profile, so it
        // must still be absent afterwards.
        QCOMPARE(QFileInfo::exists(profile), !target.isEmpty());
        if (!target.isEmpty())
            QCOMPARE(test::readFile(profile), target);
        // The link must also survive as a link: writing a new file and renaming it over .wibbelt
        // would spare the profile but replace the link.
        QVERIFY(QFileInfo(repository + "/.wibbelt").isSymLink());
        QCOMPARE(QString::fromUtf8(WibbeltFile::Failure(Kind::link, "/p").what()),
                 QStringLiteral("The .wibbelt in /p is a link — it is neither read nor written, so that the file it "
                                "names stays as it is."));
    }

    void unreadableLoopIsNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("loop");
        QTest::newRow("text") << QByteArray("\"x\"");
        QTest::newRow("number") << QByteArray("3");
        // A null block is not the same as an absent one: an absent block is added by an update, a
        // null one stops it.
        QTest::newRow("null") << QByteArray("null");
        // One round that cannot be read makes the whole block unreadable; dropping just that round
        // would lose it at the next write.
        QTest::newRow("round without url")
            << QByteArray("{\"rounds\":[{\"source\":\"brisolde\",\"live\":true,\"scores\":{},\"insight\":\"i\"}]}");
    }
    void unreadableLoopIsNeverRewritten()
    {
        QFETCH(QByteArray, loop);
        QTemporaryDir dir;
        test::fixture::gitInit(dir.path());
        const QByteArray content = "{\"scoring\":{},\"rorarodor\":" + loop + "}";
        test::writeFile(dir.path() + "/.wibbelt", content);
        // The damage stays within the block: the rest of the record still loads, with rorarodor
        // left empty.
        QVERIFY(ProjectRecord::load(dir.path()));
        QVERIFY(!ProjectRecord::load(dir.path())->rorarodor);
        QVERIFY(!WibbeltFile::readRorarodor(dir.path()));
        QCOMPARE(updateFailure(dir.path(), true), std::optional(Kind::unreadableRorarodor));
        QCOMPARE(test::readFile(dir.path() + "/.wibbelt"), content);
    }

    void creation()
    {
        QTemporaryDir plain;
        // Permission to create is not enough by itself: a folder without .git gets no record, and
        // further down neither does a linked worktree.
        QCOMPARE(updateFailure(plain.path(), true), std::optional(Kind::missing));
        QTemporaryDir repo;
        test::fixture::makeRepo(repo.path());
        // This refusal has to be checked before the successful update below, which leaves a
        // .wibbelt behind and so ends the missing case.
        QCOMPARE(updateFailure(repo.path(), false), std::optional(Kind::missing));
        const QString worktree = test::homeDir() + "/wt-created";
        test::fixture::addWorktree(repo.path(), worktree);
        QCOMPARE(updateFailure(worktree, true), std::optional(Kind::missing));
        QCOMPARE(updateFailure(repo.path(), true), std::nullopt);
        const QJsonObject written = json::parseObject(test::readFile(repo.path() + "/.wibbelt"));
        // A created record is the skeleton plus the new block. Comparing parsed objects leaves
        // layout and member order out of it; the next test checks those.
        QJsonObject expected = WibbeltFile::skeleton(repo.path());
        expected.insert("rorarodor", QJsonObject{{"idea_id", "idea-1"}, {"rounds", QJsonArray()}});
        QCOMPARE(written, expected);
    }

    void rewriteKeepsEveryOtherMember()
    {
        QTemporaryDir dir;
        test::fixture::gitInit(dir.path());
        // The members are out of order on purpose, and big is 2^53 + 1, which a double cannot
        // hold: a number passed through one would come back as 9007199254740992.
        test::writeFile(
            dir.path() + "/.wibbelt",
            "{\"zeta\":{\"b\":2.0,\"a\":[1,0.25,\"x\"]},\"scoring\":{},\"alpha\":null,\"big\":9007199254740993}");
        QCOMPARE(updateFailure(dir.path(), false), std::nullopt);
        const QByteArray written = test::readFile(dir.path() + "/.wibbelt");
        // The bytes are compared, which fixes the layout: members sorted by name at each level,
        // two blanks of indent, empty arrays and objects spread over two lines, and a line feed at
        // the end. 2.0 is written as 2, while 0.25 and the null stay as they were.
        QCOMPARE(written,
                 QByteArray("{\n"
                            "  \"alpha\": null,\n"
                            "  \"big\": 9007199254740993,\n"
                            "  \"rorarodor\": {\n"
                            "    \"idea_id\": \"idea-1\",\n"
                            "    \"rounds\": [\n"
                            "    ]\n"
                            "  },\n"
                            "  \"scoring\": {\n"
                            "  },\n"
                            "  \"zeta\": {\n"
                            "    \"a\": [\n"
                            "      1,\n"
                            "      0.25,\n"
                            "      \"x\"\n"
                            "    ],\n"
                            "    \"b\": 2\n"
                            "  }\n"
                            "}\n"));
    }

    void gitDirAndBusy()
    {
        QTemporaryDir repo;
        test::fixture::makeRepo(repo.path(), test::fixture::record(1));
        QCOMPARE(WibbeltFile::resolvedGitDir(repo.path()), repo.path() + "/.git");
        QVERIFY(!WibbeltFile::gitBusy(repo.path()));
        // The presence of MERGE_HEAD is what counts, as "x" is no commit id.
        test::writeFile(repo.path() + "/.git/MERGE_HEAD", "x");
        QVERIFY(WibbeltFile::gitBusy(repo.path()));
        QCOMPARE(updateFailure(repo.path(), false), std::optional(Kind::gitBusy));

        // A linked worktree whose pointer is relative; its index lock is found through it.
        QTemporaryDir outer;
        const QString project = outer.path() + "/project";
        QDir().mkpath(outer.path() + "/main/.git/worktrees/project");
        // The line feed before gitdir, the tab after it and the blank at the end must all be
        // tolerated. The path is taken from the project folder, not from the working directory:
        // project/../main becomes main next to it.
        test::writeFile(project + "/.git", "\ngitdir:\t../main/.git/worktrees/project \n");
        test::fixture::writeRecord(project, test::fixture::record(1));
        QCOMPARE(WibbeltFile::resolvedGitDir(project), outer.path() + "/main/.git/worktrees/project");
        // The lock lies in the worktree's own git folder and not in main/.git, so it is found only
        // if the pointer was followed.
        test::writeFile(outer.path() + "/main/.git/worktrees/project/index.lock", "");
        QCOMPARE(updateFailure(project, false), std::optional(Kind::gitBusy));

        // The index.lock is still there, but a .git text without a pointer leads nowhere, so the
        // project does not count as busy.
        test::writeFile(project + "/.git", "something else\n");
        QVERIFY(!WibbeltFile::gitBusy(project));
    }

    void failureTexts()
    {
        // The message is decoded as UTF-8 because it holds a long dash; the path given to Failure
        // appears in it unchanged.
        QCOMPARE(QString::fromUtf8(WibbeltFile::Failure(Kind::missing, "/p").what()),
                 QStringLiteral("No .wibbelt in /p — Tavrin does not know the project yet. Scan it in Tavrin first."));
        QCOMPARE(
            QString::fromUtf8(WibbeltFile::Failure(Kind::unreadableRorarodor, "/p").what()),
            QStringLiteral("The sharpening-loop block in /p/.wibbelt is not readable (edited by hand or by a newer "
                           "version) — nothing written, so the history stays intact."));
    }

    void updateWaitsForTheProjectLock()
    {
        QTemporaryDir repo;
        test::fixture::makeRepo(repo.path(), test::fixture::record(1));
        // std::async, not QtConcurrent: its hand-off is one the thread sanitizer can see. Declared
        // before the lock, so that a failed check lets the lock go before the update is joined.
        std::future<void> update;
        // Held in an optional so that the lock can be let go in the middle of the test by reset.
        std::optional<ProjectLock> held;
        held.emplace(repo.path());
        update = std::async(std::launch::async, [&] { updateFailure(repo.path(), false); });
        // The update tells of no wait for the lock: a while for it to end if it did not wait.
        QVERIFY(update.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready);
        // Another writer's change made while holding the lock is kept by the waiting update.
        QJsonObject changed = test::fixture::record(1);
        // An update that read the file before it had the lock would write its old copy back and
        // lose this member, so retired being there at the end shows that reading happens under the
        // lock too.
        changed.insert("retired", true);
        test::fixture::writeRecord(repo.path(), changed);
        // The lock has to go before get, or the test would wait for an update that is itself
        // waiting for the lock.
        held.reset();
        update.get();
        const QJsonObject written = json::parseObject(test::readFile(repo.path() + "/.wibbelt"));
        QCOMPARE(written.value("retired"), QJsonValue(true));
        // The thread drops the result of updateFailure, so a refused update would show up here, as
        // a missing idea id.
        QCOMPARE(written.value("rorarodor").toObject().value("idea_id"), QJsonValue("idea-1"));
    }
};

TAVRIN_TEST(RecordAccessTest)
#include "RecordAccessTest.moc"
