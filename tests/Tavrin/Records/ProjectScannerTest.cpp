/*
 * Runs the project scanner against real temporary folders and Git repositories, and checks the
 * record file it leaves there, the decision ledger and the log. A typical case makes a project
 * with projectAt(), changes it through the scanner, then reads the file back, either decoded by
 * readWibbeltFile() or raw by fileObject(). Qt Test calls init() before each case and each table
 * row, which replaces the ledger and the scanner. One case starts this same program twice as child
 * processes, told their role by environment variables, to show that simultaneous writers lose
 * nothing.
 */
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/GitScan.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/ProcessRunner.h"
#include "tests/support/AppLog.h"
#include "tests/support/GitRepo.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QtTest>

#include <unistd.h>

#include <optional>

#include <thread>

using namespace tavrin;

// A type used as a table column needs a metatype. The macro has to stand outside any namespace and
// before the first addColumn or QFETCH with the type.
Q_DECLARE_METATYPE(std::vector<tavrin::ScanTier>)

namespace {

using Project = ProjectScanner::DiscoveredProject;

// A new id is made on each call, so two projects for one folder differ in it. The checks therefore
// find records and ledger entries by path.
Project projectAt(const QString& path, const QString& name = QStringLiteral("demo"))
{
    return Project{QUuid::createUuid(), name, path};
}

// Goes round the scanner's own decoding, so a check sees what is on disk, including members the
// record type does not know.
QJsonObject fileObject(const QString& projectPath)
{
    return json::parseObject(test::readFile(ProjectScanner::recordPath(projectPath)));
}

// The copies have names starting with a dot. Without QDir::Hidden the list would come back empty
// on Unix, and the checks that no copy was made would pass for the wrong reason.
QStringList copiesAside(const QString& projectPath)
{
    return QDir(projectPath).entryList({QStringLiteral(".wibbelt.unreadable-*")}, QDir::Files | QDir::Hidden);
}

ReEntryReport report(const char* json)
{
    return ReEntryReport::fromJson(json::parseValue(QByteArray(json)));
}

// Passing no value stands for a repository whose age is unknown, which differs from 0 days.
GitSummary staleBy(std::optional<qint64> days)
{
    GitSummary summary;
    summary.isRepo = true;
    summary.staleDays = days;
    return summary;
}

// The time is fixed, so two decisions built for the same verdict compare equal. The source keeps
// its default.
PortfolioDecision decisionOf(PortfolioDecision::Verdict verdict)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reason = QStringLiteral("because");
    decision.decidedAt = QStringLiteral("2025-03-01T09:30:00Z");
    return decision;
}

// Child role of the two-process test: 50 changes of one field, each first checking that
// the previous change of this process is still in the file.
constexpr int writerChanges = 50;
// Its mere presence tells twoProcessesLoseNothing() that it runs as a child; its value, "landing"
// or "intent", names the field to write.
const char* const writerFieldVariable = "TAVRIN_RECORD_WRITER_FIELD";
const char* const writerProjectVariable = "TAVRIN_RECORD_WRITER_PROJECT";

// The number in the text tells which change was the last to arrive: for "intent" and 3 the value
// is "intent 3".
QString writerValue(const QString& field, int i)
{
    return field == QLatin1String("landing") ? QStringLiteral("https://example.com/%1").arg(i)
                                             : QStringLiteral("intent %1").arg(i);
}

// A missing field gives no value, which never equals an expected text, so a lost field fails the
// comparison instead of being dereferenced.
std::optional<QString> writerFieldIn(const WibbeltData& record, const QString& field)
{
    if (field == QLatin1String("landing"))
        return record.landingUrl;
    return record.ownerIntent ? std::optional<QString>(record.ownerIntent->text) : std::nullopt;
}

} // namespace

class ProjectScannerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_support;
    // Declared after the folder and before the scanner: members are destroyed in reverse order, so
    // the scanner goes first, then the ledger it was built on, then the folder with the ledger
    // files.
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<ProjectScanner> m_scanner;

    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    // Ends the redirection as soon as the last case is done, without waiting for this object to be
    // destroyed.
    void cleanupTestCase() { m_toLog.reset(); }

    // The ledger gets a file name not used before, so no entry from an earlier case or row can
    // show up in a later one.
    void init()
    {
        m_ledger = std::make_unique<DecisionLedgerStore>(m_support.filePath(QUuid::createUuid().toString() + ".json"));
        m_scanner = std::make_unique<ProjectScanner>(*m_ledger);
    }

    // A change to a folder without a record starts from a default one. Unset optionals are left
    // out, while git and scoring are written even when they hold only defaults.
    void firstChangeCreatesNewRecord()
    {
        QTemporaryDir folder;
        m_scanner->setFrozen(projectAt(folder.path()), true);
        const QJsonObject written = fileObject(folder.path());
        QCOMPARE(written.keys(), QStringList({"frozen", "git", "project_path", "scoring", "wibbelt_version"}));
        QCOMPARE(written.value("wibbelt_version").toInt(), 1);
        QCOMPARE(written.value("project_path").toString(), folder.path());
        QCOMPARE(written.value("git").toObject(),
                 QJsonObject({{"is_repo", false}, {"has_uncommitted_changes", false}}));
        QCOMPARE(written.value("scoring").toObject(), QJsonObject());
        // Pins the layout as well as the content: one member per line, indented by two spaces.
        QVERIFY(test::readFile(ProjectScanner::recordPath(folder.path())).contains("\n  \"frozen\": true"));
    }

    // A file holding just a report, without the record around it, is accepted if it has one of a
    // few telling values. A gem score or an AI note is enough; recency alone is not, and neither
    // is an empty object.
    void readingOddFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("salvaged");
        QTest::addColumn<QString>("logged");
        QTest::newRow("bare report with a gem score") << QByteArray(R"({"overall_gem_score": 81, "recency": 3})")
                                                      << true << "readWibbeltFile: bare report JSON salvaged at ";
        QTest::newRow("bare report with an AI note")
            << QByteArray(R"({"ai_note": "keep going"})") << true << "readWibbeltFile: bare report JSON salvaged at ";
        QTest::newRow("bare report without the three values")
            << QByteArray(R"({"recency": 3})") << false << "readWibbeltFile: undecodable ";
        QTest::newRow("empty object") << QByteArray("{}") << false << "readWibbeltFile: undecodable ";
        QTest::newRow("not JSON") << QByteArray("{\"wibbelt_version\": 1,") << false << "readWibbeltFile: undecodable ";
    }
    void readingOddFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, salvaged);
        QFETCH(QString, logged);
        QTemporaryDir folder;
        const QString file = ProjectScanner::recordPath(folder.path());
        test::writeFile(file, content);
        const auto record = m_scanner->readWibbeltFile(file);
        QCOMPARE(record.has_value(), salvaged);
        // The message ends with the path, and the folder is a new one, so a line from another row
        // cannot satisfy this.
        QVERIFY(test::appLogText().contains(logged + file));
        if (salvaged) {
            // The content names no project, so the path has to come from the folder the file lies
            // in.
            QCOMPARE(record->projectPath, folder.path());
            QCOMPARE(record->report->toJson(), json::parseObject(content));
            QVERIFY(!record->git.isRepo);
            QCOMPARE(test::readFile(file), content); // reading never writes
        } else if (content == "{}") {
            QVERIFY(test::appLogText().contains(" — treating as missing ("));
        }
        // A file that does not exist gives no value and no exception, even when its folder is
        // missing too.
        QVERIFY(!m_scanner->readWibbeltFile(folder.filePath("missing/.wibbelt")));
    }

    // A bare report counts as readable: the next change moves it under "report" in a full record.
    // Nothing is lost by that, so no copy is put aside.
    void salvagedReportIsKeptByTheNextChange()
    {
        QTemporaryDir folder;
        test::writeFile(ProjectScanner::recordPath(folder.path()), R"({"overall_gem_score": 81, "vision": "v"})");
        m_scanner->setRetired(projectAt(folder.path()), true);
        const QJsonObject written = fileObject(folder.path());
        QCOMPARE(written.value("report").toObject(), QJsonObject({{"overall_gem_score", 81}, {"vision", "v"}}));
        QCOMPARE(written.value("retired").toBool(), true);
        QVERIFY(copiesAside(folder.path()).isEmpty());
    }

    // The text is valid JSON, but the version is a string, so the record cannot be decoded. The
    // change goes through on a new record, and the old bytes stay available in one copy whose path
    // is logged.
    void unreadableFileIsCopiedAsideBeforeAChange()
    {
        QTemporaryDir folder;
        const QByteArray garbage = "{\"wibbelt_version\": \"one\", \"project_path\": \"/x\"}";
        test::writeFile(ProjectScanner::recordPath(folder.path()), garbage);
        m_scanner->setFrozen(projectAt(folder.path()), true);
        const QStringList copies = copiesAside(folder.path());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(test::readFile(QDir(folder.path()).filePath(copies.first())), garbage);
        QCOMPARE(fileObject(folder.path()).value("frozen").toBool(), true);
        QVERIFY(test::appLogText().contains("copied aside to " + QDir(folder.path()).filePath(copies.first())));
    }

    // Puts three kinds of foreign content into one record: a member with an unknown name, a
    // mission whose goal is a number, and a decision with an unknown verdict. A change elsewhere
    // has to write all three back unchanged.
    void unknownMembersAndUndecodableBlocksSurviveARewrite()
    {
        QTemporaryDir folder;
        const QJsonObject custom{{"nested", QJsonArray{1, 2}}, {"flag", true}};
        const QJsonObject brokenMission{{"goal", 5}};
        QJsonObject original{{"wibbelt_version", 1},
                             {"project_path", folder.path()},
                             {"git", QJsonObject{{"is_repo", true}, {"has_uncommitted_changes", false}}},
                             {"scoring", QJsonObject{}},
                             {"custom_member", custom},
                             {"mission", brokenMission},
                             {"decision", QJsonObject{{"verdict", "vielleicht"}}}};
        test::writeFile(ProjectScanner::recordPath(folder.path()), json::prettySorted(original));
        const Project project = projectAt(folder.path());

        m_scanner->setFrozen(project, true);
        QJsonObject written = fileObject(folder.path());
        QCOMPARE(written.value("custom_member").toObject(), custom);
        QCOMPARE(written.value("mission").toObject(), brokenMission);
        QCOMPARE(written.value("decision").toObject(), QJsonObject({{"verdict", "vielleicht"}}));
        // Everything odd was carried over into the new file, so there is nothing a copy would have
        // to save.
        QVERIFY(copiesAside(folder.path()).isEmpty());

        // Replacing the unreadable block keeps a copy of the file that held it.
        m_scanner->setDecision(project, std::nullopt, false);
        written = fileObject(folder.path());
        QVERIFY(!written.contains("decision"));
        QCOMPARE(written.value("custom_member").toObject(), custom);
        // Only the block that was replaced goes away; the other undecodable one is still carried
        // along.
        QCOMPARE(written.value("mission").toObject(), brokenMission);
        const QStringList copies = copiesAside(folder.path());
        QCOMPARE(copies.size(), 1);
        // The copy has to be taken before the write, otherwise it would already lack the decision.
        QCOMPARE(json::parseObject(test::readFile(QDir(folder.path()).filePath(copies.first()))).value("decision"),
                 QJsonValue(QJsonObject{{"verdict", "vielleicht"}}));
    }

    // Whitespace is trimmed at both ends but kept inside, as in the row with "a b". If nothing is
    // left after trimming, the URL is stored as absent, not as an empty text.
    void landingUrl_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("surrounded by blanks")
            << std::optional<QString>("  https://demo.app \n") << std::optional<QString>("https://demo.app");
        QTest::newRow("tabs and line breaks")
            << std::optional<QString>("\t\nhttps://x.io/a b\r\n") << std::optional<QString>("https://x.io/a b");
        QTest::newRow("only blanks") << std::optional<QString>(" \n\t ") << std::optional<QString>();
        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>();
    }
    void landingUrl()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, stored);
        QTemporaryDir folder;
        const Project project = projectAt(folder.path());
        // An earlier URL is stored first, so the rows that expect none prove that it was removed
        // and not just never set.
        m_scanner->setLandingUrl(project, QStringLiteral("https://old.example"));
        m_scanner->setLandingUrl(project, url);
        QCOMPARE(m_scanner->readWibbeltFile(ProjectScanner::recordPath(folder.path()))->landingUrl, stored);
    }

    // Of the cases listed, only the continue verdict keeps the in-progress mark. The retired value
    // is the caller's: it is passed in and stored, not worked out from the verdict.
    void decisionAndLedger_data()
    {
        QTest::addColumn<int>("verdict"); // -1: no decision
        QTest::addColumn<bool>("retired");
        QTest::addColumn<bool>("inProgressKept");
        QTest::newRow("park clears the in-progress mark") << int(PortfolioDecision::Verdict::Park) << true << false;
        QTest::newRow("continue keeps it") << int(PortfolioDecision::Verdict::Weiter) << false << true;
        QTest::newRow("stop clears it") << int(PortfolioDecision::Verdict::Stopp) << true << false;
        QTest::newRow("no decision clears it") << -1 << false << false;
    }
    void decisionAndLedger()
    {
        QFETCH(int, verdict);
        QFETCH(bool, retired);
        QFETCH(bool, inProgressKept);
        QTemporaryDir folder;
        const Project project = projectAt(folder.path());
        const QString since = QStringLiteral("2025-02-01T08:00:00Z");
        // Starts from a retired project with another decision, so the rows expecting false or no
        // decision have something to overwrite. The mark is set after it, because setting a
        // decision can clear the mark.
        m_scanner->setDecision(project, decisionOf(PortfolioDecision::Verdict::Merge), true);
        m_scanner->setInProgress(project, since);
        // Makes sure the mark reached the ledger; without this, the rows that expect it to be
        // cleared could pass without testing anything.
        QCOMPARE(m_ledger->snapshot().entries.at(folder.path()).inProgressSince, std::optional<QString>(since));

        const std::optional<PortfolioDecision> decision = verdict < 0
            ? std::nullopt
            : std::optional(decisionOf(PortfolioDecision::Verdict(verdict)));
        m_scanner->setDecision(project, decision, retired);

        const auto record = m_scanner->readWibbeltFile(ProjectScanner::recordPath(folder.path()));
        QVERIFY(record->decision == decision);
        // False has to be written as a value of its own, distinct from a record that says nothing
        // about it.
        QCOMPARE(record->retired, std::optional<bool>(retired));
        const std::optional<QString> expectedSince = inProgressKept ? std::optional(since) : std::nullopt;
        QCOMPARE(record->inProgressSince, expectedSince);
        // The lookup throws if there is no entry, so this also requires the entry to remain after
        // its decision was removed.
        const auto entry = m_ledger->snapshot().entries.at(folder.path());
        QVERIFY(entry.decision == decision);
        QCOMPARE(entry.inProgressSince, expectedSince);
    }

    // With preserveDeep false the incoming report replaces the stored one, except that demand and
    // setupCheck are carried over when it lacks them; vision and capabilities go. With true the
    // stored report is the base: the gem score becomes 70 instead of 40, but vision, history and
    // capabilities stay.
    void combiningReports_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no stored report
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<bool>("preserveDeep");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("replace keeps assessments, not capabilities")
            << QByteArray(R"({"overall_gem_score": 40, "vision": "old", "demand": {"demand_score": 7, "audience": "a",
                 "riskiest_assumption": "r", "cheapest_proof_step": "c", "verdict": "v"},
                 "capabilities": [{"name": "n", "detail": "d", "tags": []}], "setupCheck": {"status": "ok", "summary": "s"}})")
            << QByteArray(R"({"overall_gem_score": 60, "stack": [{"n": "Qt", "p": "ui"}]})") << false
            << QByteArray(R"({"overall_gem_score": 60, "stack": [{"n": "Qt", "p": "ui"}], "demand": {"demand_score": 7,
                 "audience": "a", "riskiest_assumption": "r", "cheapest_proof_step": "c", "verdict": "v"},
                 "setupCheck": {"status": "ok", "summary": "s"}})");
        QTest::newRow("replace without stored report")
            << QByteArray() << QByteArray(R"({"ai_note": "n"})") << false << QByteArray(R"({"ai_note": "n"})");
        QTest::newRow("preserve without stored report")
            << QByteArray() << QByteArray(R"({"ai_note": "n", "re_entry_action": "a"})") << true
            << QByteArray(R"({"ai_note": "n", "re_entry_action": "a"})");
        QTest::newRow("preserve lays the card over the deep report")
            << QByteArray(R"({"overall_gem_score": 40, "vision": "old", "re_entry_action": "deep action",
                 "history": ["h"], "capabilities": [{"name": "n", "detail": "d", "tags": ["t"]}]})")
            << QByteArray(R"({"overall_gem_score": 70, "re_entry_action": "card action", "history": ["other"]})")
            << true << QByteArray(R"({"overall_gem_score": 70, "vision": "old", "re_entry_action": "card action",
                 "history": ["h"], "capabilities": [{"name": "n", "detail": "d", "tags": ["t"]}]})");
        // A stored report with dimensions, even an empty list, keeps its action and its reason
        // together. The card may still add what was missing, here the accent.
        QTest::newRow("preserve keeps the action chosen against dimensions")
            << QByteArray(R"({"re_entry_action": "deep action", "re_entry_why": "w", "dimensions": []})")
            << QByteArray(R"({"re_entry_action": "card action", "re_entry_why": "x", "accent": "a"})") << true
            << QByteArray(
                   R"({"re_entry_action": "deep action", "re_entry_why": "w", "dimensions": [], "accent": "a"})");
    }
    void combiningReports()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, incoming);
        QFETCH(bool, preserveDeep);
        QFETCH(QByteArray, expected);
        // The report alone, and with the scores of a finished analysis in one write.
        for (const bool wholeAnalysis : {false, true}) {
            // A new folder for each pass, so the result of the first cannot serve as the stored
            // report of the second.
            QTemporaryDir folder;
            const Project project = projectAt(folder.path());
            // Nothing is stored yet, so replacing simply puts the row's stored report in place.
            if (!stored.isEmpty())
                m_scanner->updateReport(project, report(stored.constData()), false);
            // No tiers are passed, so this write differs from the plain one by the scores and the
            // scan time, and both have to combine reports by the same rules.
            if (wholeAnalysis)
                m_scanner->storeAnalysis(project, report(incoming.constData()), preserveDeep, {},
                                         ProjectScanner::fingerprint(folder.path()));
            else
                m_scanner->updateReport(project, report(incoming.constData()), preserveDeep);
            QCOMPARE(fileObject(folder.path()).value("report").toObject(), json::parseObject(expected));
        }
    }

    // The empty list is a valid request: scores and report are written, but no tier is marked as
    // done.
    void storeAnalysisWritesScoresAndTheStampsOfItsTiers_data()
    {
        QTest::addColumn<std::vector<ScanTier>>("tiers");
        QTest::newRow("no stamp") << std::vector<ScanTier>{};
        QTest::newRow("fast") << std::vector<ScanTier>{ScanTier::Fast};
        QTest::newRow("fast and deep") << std::vector<ScanTier>{ScanTier::Fast, ScanTier::Deep};
    }
    void storeAnalysisWritesScoresAndTheStampsOfItsTiers()
    {
        QFETCH(std::vector<ScanTier>, tiers);
        test::GitRepo repo;
        repo.commit("a.txt", "a", "first");
        const Project project = projectAt(repo.path());
        // Taken before the second commit, together with the short hash below. The order matters:
        // the stamps must describe the state the analysis started from, not the one found when its
        // answer is stored.
        const Fingerprint seen = ProjectScanner::fingerprint(repo.path());
        const QString head = QString::fromUtf8(repo.git({"rev-parse", "--short", "HEAD"}).trimmed());
        // A commit made while the provider answered: the analysis never saw it.
        repo.commit("b.txt", "b", "second");
        m_scanner->storeAnalysis(project, report(R"({"overall_gem_score": 64, "impact": 7, "vision": "v"})"), false,
                                 tiers, seen);
        const auto record = m_scanner->readWibbeltFile(ProjectScanner::recordPath(repo.path()));
        QVERIFY(record);
        // The scores are not passed separately; storeAnalysis() takes them from the report, which
        // holds 64 and 7.
        QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(64));
        QCOMPARE(record->scoring.impact, std::optional<qint64>(7));
        QVERIFY(record->lastScanned && dates::parseIso8601(*record->lastScanned));
        QCOMPARE(record->report->vision, std::optional<QString>(QStringLiteral("v")));
        const bool fast = std::find(tiers.begin(), tiers.end(), ScanTier::Fast) != tiers.end();
        const bool deep = std::find(tiers.begin(), tiers.end(), ScanTier::Deep) != tiers.end();
        // A record without a scan block counts as having no stamp, which is what the row without
        // tiers expects.
        QCOMPARE(record->scan && record->scan->fast.has_value(), fast);
        QCOMPARE(record->scan && record->scan->deep.has_value(), deep);
        for (const auto& stamp :
             {record->scan ? record->scan->fast : std::nullopt, record->scan ? record->scan->deep : std::nullopt}) {
            if (!stamp)
                continue;
            // The stamp holds the first commit although the repository is at the second by now. It
            // is therefore fresh against the earlier fingerprint and out of date against the
            // present one, so the later commit still causes a new analysis.
            QCOMPARE(stamp->head, std::optional<QString>(head));
            QVERIFY(ProjectScanner::isFresh(stamp, seen));
            QVERIFY(!ProjectScanner::isFresh(stamp, ProjectScanner::fingerprint(repo.path())));
        }
        if (fast && deep)
            QCOMPARE(record->scan->fast, record->scan->deep); // one fingerprint, one moment
    }

    // Starts without a record, so the first assessment has to create the report that holds it. The
    // exact key list shows that the second one leaves the first in place.
    void assessmentsGoIntoTheReport()
    {
        QTemporaryDir folder;
        const Project project = projectAt(folder.path());
        m_scanner->updateCapabilities(project, {Capability{"Parser", "reads things", {"json"}}});
        QVERIFY(fileObject(folder.path()).value("report").toObject().value("capabilities").isArray());
        m_scanner->updateSetupCheck(project, SetupCheck{"ok", "runs", std::nullopt, std::nullopt});
        const QJsonObject stored = fileObject(folder.path()).value("report").toObject();
        QCOMPARE(stored.keys(), QStringList({"capabilities", "setupCheck"}));
    }

    // A project wakes when the scan before found it dormant and this one finds it recent. The rows
    // fix the limits: 31 days is dormant and 30 is not, 14 is recent and 15 is not. Once set, the
    // mark stays while the project is recent, so 45, 3, 5, 15 gives no, yes, yes, no.
    void rekindledSequence_data()
    {
        QTest::addColumn<QList<int>>("staleDays"); // one git scan each; -1: absent
        QTest::addColumn<QList<bool>>("rekindled");
        QTest::newRow("dormant project wakes, stays, cools")
            << QList<int>{45, 3, 5, 15} << QList<bool>{false, true, true, false};
        QTest::newRow("30 days is not dormant") << QList<int>{30, 2} << QList<bool>{false, false};
        QTest::newRow("first scan never rekindles") << QList<int>{2} << QList<bool>{false};
        QTest::newRow("no commit date clears it") << QList<int>{40, 0, -1} << QList<bool>{false, true, false};
        // The 60 takes the first mark away, which lets the 1 set a new one and log a second line.
        QTest::newRow("a second wake after a new dormancy")
            << QList<int>{31, 14, 60, 1} << QList<bool>{false, true, false, true};
    }
    void rekindledSequence()
    {
        QFETCH(QList<int>, staleDays);
        QFETCH(QList<bool>, rekindled);
        QTemporaryDir folder;
        // The log is searched for this name below, so it has to be unique; a fixed one would also
        // count lines from other rows.
        const QString name = QUuid::createUuid().toString();
        const Project project = projectAt(folder.path(), name);
        std::optional<QString> previous;
        int expectedLines = 0;
        for (int i = 0; i < staleDays.size(); ++i) {
            const auto days = staleDays[i] < 0 ? std::nullopt : std::optional<qint64>(staleDays[i]);
            const WibbeltData written = m_scanner->persistGit(staleBy(days), project);
            QCOMPARE(written.rekindledAt.has_value(), rekindled[i]);
            QVERIFY(written.lastScanned.has_value());
            QCOMPARE(written.git.staleDays, days);
            // A line is due only when the mark appears, not while it lasts: in the first row the 3
            // logs one and the 5 logs none.
            if (rekindled[i] && !previous)
                ++expectedLines;
            if (rekindled[i] && previous) // an earlier stamp stays as it was
                QCOMPARE(written.rekindledAt, previous);
            // Carries the mark to the next round, including its absence, so a wake after a cooling
            // counts as new.
            previous = written.rekindledAt;
        }
        QCOMPARE(int(test::appLogText().count("INFO tavrin.records: 🔥 rekindled: " + name)), expectedLines);
    }

    // A Git scan replaces the Git facts and leaves the score, the report and the frozen flag
    // alone. The returned record is the merged one, equal to what was written, not just the part
    // that was passed in.
    void gitScanKeepsAnalysisResults()
    {
        QTemporaryDir folder;
        const QString name = QUuid::createUuid().toString();
        const Project project = projectAt(folder.path(), name);
        WibbeltScore score;
        score.overallGemScore = 77;
        m_scanner->updateScoring(project, score);
        m_scanner->updateReport(project, report(R"({"vision": "v"})"), false);
        m_scanner->setFrozen(project, true);
        const WibbeltData written = m_scanner->persistGit(staleBy(3), project);
        QCOMPARE(written.scoring.overallGemScore, std::optional<qint64>(77));
        QCOMPARE(written.report->vision, std::optional<QString>("v"));
        QCOMPARE(written.frozen, std::optional<bool>(true));
        QCOMPARE(fileObject(folder.path()), written.toJson());
        const QString log = test::appLogText();
        QVERIFY(log.contains("DEBUG tavrin.records: scan preserved existing score for " + name));
        QVERIFY(log.contains("DEBUG tavrin.records: scan preserved existing report for " + name));
    }

    // Content that cannot be decoded is copied aside, and a missing file means a new record. Here
    // the record exists but its content cannot be had at all, so the change is refused and nothing
    // takes its place.
    void unreadableFileFailsTheChange()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(".wibbelt")); // exists, but cannot be read as a file
        const Project project = projectAt(folder.path());
        QVERIFY_THROWS_EXCEPTION(RecordReadError, m_scanner->setFrozen(project, true));
        QVERIFY_THROWS_EXCEPTION(RecordReadError, m_scanner->persistGit(staleBy(1), project));
        QVERIFY(QFileInfo(ProjectScanner::recordPath(folder.path())).isDir());
    }

    // A committed record that is a link could name any file of the user's: it is refused before
    // anything is read, copied or written, whatever it points to, and the refusal says so.
    void aLinkedRecordIsNeitherReadNorCopiedNorWritten_data()
    {
        QTest::addColumn<QByteArray>("target"); // empty: the link dangles
        QTest::newRow("to a shell profile") << QByteArray("export PATH=$HOME/bin:$PATH\n");
        // The target of this row is JSON in the shape of a record, so the refusal has to come from
        // the link and not from content that failed to decode.
        QTest::newRow("to a readable record")
            << QByteArray(R"({"wibbelt_version": 1, "project_path": "/elsewhere", "git": {"is_repo": true}})");
        QTest::newRow("to nothing yet") << QByteArray();
    }
    void aLinkedRecordIsNeitherReadNorCopiedNorWritten()
    {
        QFETCH(QByteArray, target);
        QTemporaryDir home;
        const QString profile = home.filePath(QStringLiteral(".bashrc"));
        const QString repository = home.filePath(QStringLiteral("code/clone"));
        QVERIFY(QDir().mkpath(repository));
        // Without a target the link leads nowhere. An existence check that follows links would
        // report no file, yet this has to be refused like the others and not treated as a project
        // without a record.
        if (!target.isEmpty())
            test::writeFile(profile, target);
        // A relative link is resolved from the folder it lies in: two steps up from code/clone
        // lead to the temporary home, where the profile is.
        QVERIFY(QFile::link(QStringLiteral("../../.bashrc"), ProjectScanner::recordPath(repository)));
        const Project project = projectAt(repository);
        // Three ways to write and one to read, since the refusal must not depend on which method
        // is called. The ledger check at the end relies on the decision being among them.
        const std::vector<std::function<void()>> changes{
            [&] { m_scanner->persistGit(staleBy(1), project); }, [&] { m_scanner->recordTier(ScanTier::Git, project); },
            [&] { m_scanner->setDecision(project, decisionOf(PortfolioDecision::Verdict::Park), true); },
            [&] { (void)m_scanner->readWibbeltFile(ProjectScanner::recordPath(repository)); }};
        for (const std::function<void()>& change : changes) {
            try {
                change();
                QFAIL("a linked record was taken");
            } catch (const RecordReadError& error) {
                const QString text = QString::fromUtf8(error.what());
                QVERIFY2(text.startsWith(ProjectScanner::recordPath(repository) + u" is not read: it is a link to "_qs),
                         qPrintable(text));
            }
        }
        // For the dangling link this shows that nothing was created through it; for the others the
        // content is compared as well.
        QCOMPARE(QFileInfo::exists(profile), !target.isEmpty());
        if (!target.isEmpty())
            QCOMPARE(test::readFile(profile), target);
        // QDir leaves out broken links unless System is given, and dot files unless Hidden is. The
        // link being the only entry also rules out a copy put aside.
        QCOMPARE(QDir(repository).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{u".wibbelt"_qs});
        // Writing a new file and renaming it over the path would leave the target untouched but
        // replace the link, which the checks above would not notice.
        QVERIFY(QFileInfo(ProjectScanner::recordPath(repository)).isSymLink());
        // One of the changes was a decision, so this shows that the refusal comes before the
        // ledger is touched.
        QVERIFY(m_ledger->snapshot().entries.count(project.path) == 0);
    }

    // The project path is itself a plain file, so no record can exist below it and none can be
    // made. This counts as a failed write, not as a failed read.
    void failedWriteIsReportedAndLeavesTheLedger()
    {
        QTemporaryDir folder;
        test::writeFile(folder.filePath("plain-file"), "x");
        const Project project = projectAt(folder.filePath("plain-file")); // no folder can be made here
        try {
            m_scanner->setDecision(project, decisionOf(PortfolioDecision::Verdict::Park), true);
            QFAIL("the write did not fail");
        } catch (const ScanError& error) {
            QCOMPARE(error.kind(), ScanError::Kind::WibbeltWriteFailed);
            // The file is named, for the status line to show.
            QCOMPARE(error.filePath(), ProjectScanner::recordPath(project.path));
            QVERIFY(QString::fromUtf8(error.what()).startsWith("Failed to write " + error.filePath() + ": "));
        }
        // The record has to be written before the ledger is updated. In the other order the ledger
        // would now hold a decision that the project's own record lacks.
        QVERIFY(m_ledger->snapshot().entries.count(project.path) == 0);
    }

    void aReadOnlyRecordIsSaidToBeOne()
    {
        // Root writes a read-only file all the same: as root, the case runs as an unprivileged user.
        if (geteuid() == 0) {
            // Runs this one case again as another user, where the branch is not taken. An empty
            // text means that the run passed.
            const QString failure = test::failureUnprivileged("ProjectScannerTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QTemporaryDir folder;
        const Project project = projectAt(folder.path());
        const QString record = ProjectScanner::recordPath(project.path);
        test::writeFile(record, "{}");
        // Only the file loses its write permission. The folder stays writable, so renaming a new
        // file over it would succeed; the refusal has to come from looking at the file's own
        // permissions.
        QVERIFY(QFile::setPermissions(record, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        try {
            m_scanner->setDecision(project, decisionOf(PortfolioDecision::Verdict::Park), true);
            QFAIL("the write did not fail");
        } catch (const ScanError& error) {
            QCOMPARE(error.filePath(), record);
            QCOMPARE(error.reason(), QStringLiteral("the file is read-only"));
        }
    }

    // Each stamp is added beside the ones already there. Stamping alone is not a scan, so
    // lastScanned stays unset.
    void recordTierStampsOneTier()
    {
        test::GitRepo repo;
        repo.commit("a.txt", "a", "first");
        const Project project = projectAt(repo.path());
        m_scanner->recordTier(ScanTier::Fast, project);
        m_scanner->recordTier(ScanTier::Deep, project);
        const auto record = m_scanner->readWibbeltFile(ProjectScanner::recordPath(repo.path()));
        QVERIFY(record->scan->fast && record->scan->deep);
        QVERIFY(!record->scan->git && !record->scan->capability && !record->scan->demand);
        const QString head = QString::fromUtf8(repo.git({"rev-parse", "--short", "HEAD"}).trimmed());
        QCOMPARE(record->scan->deep->head, std::optional<QString>(head));
        QVERIFY(dates::parseIso8601(record->scan->deep->at).has_value());
        QVERIFY(!record->lastScanned);

        // Stamping wrote .wibbelt, which must not make the project look changed.
        QVERIFY(ProjectScanner::isFresh(record->scan->deep, ProjectScanner::fingerprint(repo.path())));
        // A tier that was never stamped is not fresh, whatever the state of the folder.
        QVERIFY(!ProjectScanner::isFresh(record->scan->git, ProjectScanner::fingerprint(repo.path())));

        // A new commit moves the head away from the stamped one, which is enough to make the stamp
        // out of date.
        repo.commit("b.txt", "b", "second");
        QVERIFY(!ProjectScanner::isFresh(record->scan->deep, ProjectScanner::fingerprint(repo.path())));
    }

    // The facts and their Git stamp in one write, beside what the record held.
    void aGitScanWritesItsFactsWithTheirStamp()
    {
        test::GitRepo repo;
        repo.commit("a.txt", "a", "first");
        const Project project = projectAt(repo.path());
        // Puts a score and a stamp of another tier in the record first, so the checks below can
        // tell adding from overwriting.
        m_scanner->updateScoring(project, WibbeltScore{50, {}, {}, {}, {}, {}, {}});
        m_scanner->recordTier(ScanTier::Fast, project);
        // The summary and the fingerprint come from one scan object, so the stamp belongs to the
        // same look at the repository as the facts stored with it.
        const GitScan scan = GitScan::of(repo.path());
        const WibbeltData written = m_scanner->persistGit(scan, project);
        const auto record = m_scanner->readWibbeltFile(ProjectScanner::recordPath(repo.path()));
        QVERIFY(record.has_value());
        QCOMPARE(record->toJson(), written.toJson());
        QCOMPARE(record->git, scan.summary);
        QVERIFY(record->git.isRepo);
        QVERIFY(dates::parseIso8601(*record->lastScanned).has_value());
        QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(50));
        QVERIFY(record->scan->fast && record->scan->git);
        const QString head = QString::fromUtf8(repo.git({"rev-parse", "--short", "HEAD"}).trimmed());
        QCOMPARE(record->scan->git->head, std::optional<QString>(head));
        QCOMPARE(record->scan->git->mtime, scan.fingerprint.mtime);
        QVERIFY(dates::parseIso8601(record->scan->git->at).has_value());
        QVERIFY(ProjectScanner::isFresh(record->scan->git, ProjectScanner::fingerprint(repo.path())));

        repo.commit("b.txt", "b", "second");
        QVERIFY(!ProjectScanner::isFresh(record->scan->git, ProjectScanner::fingerprint(repo.path())));
    }

    // Builds a repository in which the facts have known values: the first commit is pushed and the
    // second is not, giving one unpushed commit out of two. The edit to app.py goes into a stash,
    // so the working tree is clean again. The .env file is ignored by Git, so it counts as a local
    // secret file but not as a change.
    void scanWritesEveryGitFact()
    {
        test::GitRepo repo;
        repo.commit(".gitignore", ".env\n", "Ignore secrets", "2024-01-10T09:00:00Z");
        repo.pushToBareOrigin();
        repo.commit("app.py", "print(1)\n", "Add app", "2024-01-15T12:00:00Z");
        test::writeFile(repo.file("app.py"), "print(2)\n");
        repo.git({"stash", "-q"});
        test::writeFile(repo.file(".env"), "KEY=1\n");
        // Only a trailing .git may be cut off when the web address is built. The repository name
        // contains the same letters in its middle, and replacing them everywhere would damage it.
        repo.git({"remote", "set-url", "origin", "git@github.com:owner/owner.github.io.git"});
        // Keeps the local bare repository as the push target, while the fetch address is the one
        // the GitHub link is made from.
        repo.git({"config", "remote.origin.pushurl", repo.originPath()});

        const Project project = projectAt(repo.path());
        const WibbeltData written = m_scanner->scan(project);
        const auto read = m_scanner->readWibbeltFile(ProjectScanner::recordPath(repo.path()));
        QVERIFY(read.has_value());
        QCOMPARE(read->toJson(), written.toJson());

        const GitSummary& g = read->git;
        QVERIFY(g.isRepo);
        QCOMPARE(g.lastCommitDate, std::optional<QString>("2024-01-15T12:00:00Z"));
        QCOMPARE(g.lastCommitMessage, std::optional<QString>("Add app"));
        QCOMPARE(g.lastCommitAuthor, std::optional<QString>("Test Author"));
        QCOMPARE(g.totalCommits, std::optional<qint64>(2));
        // The age grows with the calendar, so it is compared with a fresh calculation and not with
        // a fixed number.
        QCOMPARE(g.staleDays, GitFacts::staleDays("2024-01-15T12:00:00Z", dates::now()));
        QVERIFY(!g.hasUncommittedChanges); // the new record file is not a change
        QCOMPARE(g.uncommittedFilesCount, std::optional<qint64>(0));
        QCOMPARE(g.currentBranch, std::optional<QString>("main"));
        QCOMPARE(g.githubUrl, std::optional<QString>("https://github.com/owner/owner.github.io"));
        QCOMPARE(g.unpushedCommits, std::optional<qint64>(1));
        QCOMPARE(g.stashCount, std::optional<qint64>(1));
        QCOMPARE(g.localSecretFiles, std::optional<qint64>(1));
        // Both counts are 1, so the singular forms are expected. The secret file is counted but
        // not mentioned here.
        QCOMPARE(g.localOnlySummary(), std::optional<QString>("1 unpushed commit and 1 stash"));
        QCOMPARE(read->projectPath, repo.path());
        QVERIFY(dates::parseIso8601(*read->lastScanned).has_value());
        QVERIFY(!read->rekindledAt);

        // A second scan sees its own record file as no change either.
        QCOMPARE(m_scanner->scan(project).git.uncommittedFilesCount, std::optional<qint64>(0));
    }

    // A folder without Git is a normal result and not an error. Only the two flags are written;
    // counts and dates are left out, not set to zero.
    void scanOfAFolderWithoutGit()
    {
        QTemporaryDir folder;
        const WibbeltData written = m_scanner->scan(projectAt(folder.path()));
        QVERIFY(!written.git.isRepo);
        QCOMPARE(written.git.toJson(), QJsonObject({{"is_repo", false}, {"has_uncommitted_changes", false}}));
    }

    void twoProcessesLoseNothing()
    {
        // The children are started with the name of this very slot and so arrive here as well.
        // This has to come first, or each child would start children of its own.
        if (qEnvironmentVariableIsSet(writerFieldVariable))
            return writeAsChild();
        QTemporaryDir folder;
        const Project project = projectAt(folder.path());
        // Neither writer knows the extra member. It has to come through the 100 rewrites of both
        // processes.
        QJsonObject original = ProjectScanner::newRecord(folder.path()).toJson();
        original.insert("custom_member", QJsonObject{{"kept", true}});
        test::writeFile(ProjectScanner::recordPath(folder.path()), json::prettySorted(original));

        // Two copies of this test program write at the same time, each one field.
        const QStringList fields{QStringLiteral("landing"), QStringLiteral("intent")};
        // Sized before the threads start, because they hold references to its elements and growing
        // it would leave those dangling. Each thread writes its own element, so no lock is needed.
        std::vector<ProcessResult> results(std::size_t(fields.size()));
        std::vector<std::thread> children;
        for (qsizetype index = 0; index < fields.size(); ++index) {
            const ProcessRequest request{
                .program = QCoreApplication::applicationFilePath(),
                .arguments = {"ProjectScannerTest", "twoProcessesLoseNothing"},
                .setEnvironment = {{QString::fromLatin1(writerFieldVariable), fields[index]},
                                   {QString::fromLatin1(writerProjectVariable), folder.path()}},
                .timeout = std::chrono::seconds(120),
                .decoding = ProcessRequest::Decoding::lenient};
            // The request is copied, since the loop variable is gone before the thread has
            // finished with it; the result is a reference, so the outcome reaches the vector.
            children.emplace_back([request, &result = results[std::size_t(index)]] {
                // An exception that leaves a thread function ends the whole program, so a failed
                // start is turned into a failed result and reported by the check below.
                try {
                    result = ProcessRunner::run(request);
                } catch (const std::exception& error) {
                    result.exitCode = -1;
                    result.errorOutput = QString::fromUtf8(error.what());
                }
            });
        }
        // Comes before any check: a failing one returns from the slot, and destroying a thread
        // that was not joined would end the program. The results are complete only after this,
        // too.
        for (auto& child : children)
            child.join();
        for (const ProcessResult& result : results)
            QVERIFY2(result.succeeded(), qPrintable(result.output + result.errorOutput));
        const auto record = m_scanner->readWibbeltFile(ProjectScanner::recordPath(folder.path()));
        // Both fields have to hold their 50th value, number 49. If one process had written back a
        // record it read too early, the other's field would show an older number.
        QCOMPARE(record->landingUrl, std::optional<QString>(writerValue("landing", writerChanges - 1)));
        QCOMPARE(record->ownerIntent->text, writerValue("intent", writerChanges - 1));
        QCOMPARE(record->preserved.value("custom_member").toObject(), QJsonObject({{"kept", true}}));
    }

private:
    // Private and not a slot, so Qt Test does not run it as a case. It does its checks in the
    // child, where a failure makes the process fail, and the parent sees that in the result.
    void writeAsChild()
    {
        const QString field = qEnvironmentVariable(writerFieldVariable);
        const Project project = projectAt(qEnvironmentVariable(writerProjectVariable));
        const QString file = ProjectScanner::recordPath(project.path);
        for (int i = 0; i < writerChanges; ++i) {
            // The first round has no earlier value of its own to look for.
            if (i > 0) {
                const auto record = m_scanner->readWibbeltFile(file);
                QVERIFY(record.has_value());
                // In round 1 the field has to read "intent 0". An older value or none means that
                // the other process overwrote it from a record read before that change, a loss the
                // parent could miss because later rounds write the field again.
                QCOMPARE(writerFieldIn(*record, field), std::optional<QString>(writerValue(field, i - 1)));
            }
            // The same split as in writerValue() and writerFieldIn(): any name other than
            // "landing" means the owner's intent. A third field would need a branch in all three.
            if (field == QLatin1String("landing"))
                m_scanner->setLandingUrl(project, writerValue(field, i));
            else
                m_scanner->setOwnerIntent(project, OwnerIntent{writerValue(field, i), std::nullopt});
        }
    }
};

// The runs started above pass this class name as a text argument, so renaming the class means
// changing those texts as well.
TAVRIN_TEST(ProjectScannerTest)
#include "ProjectScannerTest.moc"
