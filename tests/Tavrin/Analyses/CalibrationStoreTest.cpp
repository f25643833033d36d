/*
 * Tests how pairwise answers about projects are stored and what they are built from. Cached
 * project rows supply the candidates, their descriptions and the scores; each recorded answer then
 * goes into the calibration in memory and into a JSON file. From 15 answers on, the calibration
 * also carries an anchor text for the evaluation prompts. The tests share one file path, so the
 * fixture deletes the file first and waits for running saves last. Most checks compare the copy in
 * memory with a fresh read from disk.
 */
#include "Tavrin/Analyses/CalibrationStore.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

using OptionalRecord = std::optional<WibbeltData>;

namespace {

// The 250 ms are there to be lost: a recorded answer carries whole seconds, so the tests expect
// 12:00:00.000, written as noon.addMSecs(-250).
const QDateTime noon(QDate(2025, 1, 31), QTime(12, 0, 0, 250), QTimeZone::utc());

// Without a path the row gets "/work/" + name, so row("p", ...) is looked up as "/work/p". Tests
// in which rows share a path pass their own.
FolderCache row(const QString& name, OptionalRecord data, const QString& path = {})
{
    return {QUuid::createUuid(), name, path.isEmpty() ? "/work/" + name : path, std::move(data), true};
}

// The report is always set in the result, so callers may write through data.report-> without a
// check.
WibbeltData withVision(const QString& vision)
{
    WibbeltData data;
    data.report = ReEntryReport{};
    data.report->vision = vision;
    return data;
}

// A store with the calibration slice, a fixed clock and no taste.json yet.
struct CalibrationStoreFixture {
    // Must stay declared before `calibration`: members are initialised in this order, and the
    // reference is bound to a slice attached to this store.
    test::StoreFixture store;
    CalibrationStore& calibration;

    CalibrationStoreFixture() : calibration(store.store().attach<CalibrationStore>())
    {
        // The path is the same for each test, so a file left by an earlier one would count as
        // earlier answers here.
        QFile::remove(TasteCalibration::defaultPath());
        store.store().setClock([] { return noon; });
    }
    // A save still running would write into the next test's file.
    ~CalibrationStoreFixture()
    {
        // Turns the event loop for up to five seconds. When the time runs out, QVERIFY records the
        // failure and returns from the destructor body; the members are destroyed all the same.
        QVERIFY(QTest::qWaitFor([this] { return !calibration.busy(); }, 5000));
    }
    // Awaits the whole recording, so a test can look at the result directly after the call.
    void record(const QString& a, const QString& b, const QString& winner)
    {
        store.await(calibration.recordComparison(a, b, winner));
    }
    // Reads the file anew on each call instead of asking the store, which is what makes a
    // comparison with taste() meaningful.
    static std::optional<TasteCalibration> onDisk() { return TasteCalibration::load(TasteCalibration::defaultPath()); }
};

// Seven described projects, each with a score: /work/p0 … /work/p6.
std::vector<FolderCache> describedPortfolio()
{
    std::vector<FolderCache> rows;
    // Seven projects allow 7 * 6 / 2 = 21 different pairs, enough for the 15 answers that anchors
    // need. Their impacts run from 0 to 60 in steps of ten.
    for (int i = 0; i < 7; ++i) {
        WibbeltData data = withVision(QStringLiteral("vision %1").arg(i));
        data.scoring.impact = 10 * i;
        rows.push_back(row(QStringLiteral("p%1").arg(i), data));
    }
    return rows;
}

} // namespace

class CalibrationStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneProject_data()
    {
        QTest::addColumn<OptionalRecord>("record");
        QTest::addColumn<bool>("candidate");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("score"); // -1: none
        QTest::newRow("no record") << OptionalRecord() << false << "" << -1;
        WibbeltData retired;
        retired.retired = true;
        retired.ownerIntent = OwnerIntent{"mine", std::nullopt};
        // Being retired takes a project out of the candidates, but its description is still built
        // from the owner's intent.
        QTest::newRow("retired with an intent") << OptionalRecord(retired) << false << "mine" << -1;
        WibbeltData emptyIntent = withVision("the vision");
        emptyIntent.ownerIntent = OwnerIntent{"", std::nullopt};
        // An intent that is set wins over the vision even when its text is empty: the line is ""
        // and not "the vision", and the project remains a candidate.
        QTest::newRow("intent, even an empty one") << OptionalRecord(emptyIntent) << true << "" << -1;
        QTest::newRow("vision") << OptionalRecord(withVision("the vision")) << true << "the vision" << -1;
        WibbeltData emptyVision = withVision("");
        emptyVision.scoring.aiNote = "note";
        // A vision that is present but empty still hides the AI's note, so the line is "" and not
        // "note". It does not make the project a candidate either.
        QTest::newRow("empty vision") << OptionalRecord(emptyVision) << false << "" << -1;
        WibbeltData noteOnly;
        noteOnly.scoring.aiNote = "note";
        // The note is the last source for the line. It describes the project without making it a
        // candidate.
        QTest::newRow("the AI's note") << OptionalRecord(noteOnly) << false << "note" << -1;
        WibbeltData demand = withVision("v");
        demand.report->demand = DemandVerdict{};
        demand.report->demand->demandScore = 40;
        demand.report->impact = 90;
        demand.scoring.impact = 80;
        // All three sources are set to different values, so the result tells which was used: the
        // demand score 40, not the scoring impact 80 or the report's impact 90.
        QTest::newRow("the demand score comes first") << OptionalRecord(demand) << true << "v" << 40;
        WibbeltData bothImpacts = withVision("v");
        bothImpacts.scoring.impact = 70;
        bothImpacts.report->impact = 30;
        QTest::newRow("the score's impact before the report's") << OptionalRecord(bothImpacts) << true << "v" << 70;
        WibbeltData reportImpact = withVision("v");
        reportImpact.report->impact = 30;
        QTest::newRow("the report's impact") << OptionalRecord(reportImpact) << true << "v" << 30;
    }
    void oneProject()
    {
        QFETCH(OptionalRecord, record);
        QFETCH(bool, candidate);
        QFETCH(QString, line);
        QFETCH(int, score);
        CalibrationStoreFixture f;
        f.store.store().setCachedFolders({row("p", record)});
        QCOMPARE(f.calibration.calibrationCandidates(), candidate ? QStringList{"/work/p"} : QStringList{});
        const auto about = f.calibration.calibrationAbout();
        // Each cached row gets a description, even one without a record; being a candidate is a
        // separate question.
        QCOMPARE(about.size(), 1);
        QCOMPARE(about.value("/work/p").name, QString("p"));
        QCOMPARE(about.value("/work/p").line, line);
        QCOMPARE(f.calibration.calibrationScores().value("/work/p", -1), score);
        // The default of -1 in the line above cannot tell a missing entry from a stored -1, so the
        // key itself is checked too. A score of 0 would count as present.
        QCOMPARE(f.calibration.calibrationScores().contains("/work/p"), score >= 0);
    }

    // Rows sharing a path: the first describes, the last scores; the order of the cache holds.
    void rowsSharingAPath()
    {
        WibbeltData first = withVision("first");
        first.scoring.impact = 10;
        WibbeltData second = withVision("second");
        second.scoring.impact = 20;
        const std::vector<FolderCache> rows{row("b", withVision("b")), row("one", first, "/x"),
                                            row("two", second, "/x")};
        // Duplicates are not merged: two rows at /x give two entries, in the order of the rows.
        QCOMPARE(CalibrationStore::candidatesOf(rows), (QStringList{"/work/b", "/x", "/x"}));
        QCOMPARE(CalibrationStore::aboutOf(rows).value("/x").name, QString("one"));
        QCOMPARE(CalibrationStore::aboutOf(rows).value("/x").line, QString("first"));
        QCOMPARE(CalibrationStore::scoresOf(rows).value("/x"), 20);
    }

    // Records read from real project folders through the store's cache: the keys are the
    // folder paths the store knows, and a project without a record takes no part.
    void projectsOnDisk()
    {
        CalibrationStoreFixture f;
        const QString folder = f.store.repositories("watched", {"alpha", "beta", "gamma"});
        WibbeltData alpha = withVision("Alpha's vision");
        alpha.projectPath = folder + "/alpha";
        alpha.scoring.impact = 61;
        test::writeFile(folder + "/alpha/.wibbelt", QJsonDocument(alpha.toJson()).toJson());
        WibbeltData beta;
        beta.projectPath = folder + "/beta";
        beta.ownerIntent = OwnerIntent{"Beta matters", std::nullopt};
        beta.retired = true;
        test::writeFile(folder + "/beta/.wibbelt", QJsonDocument(beta.toJson()).toJson());
        // The records have to be on disk before the folder is watched, because the checks below
        // read the cache straight away.
        f.store.watch(folder);
        // Alpha alone qualifies: beta is retired, and gamma has no record.
        QCOMPARE(f.calibration.calibrationCandidates(), QStringList{folder + "/alpha"});
        QCOMPARE(f.calibration.calibrationScores(), (QHash<QString, int>{{folder + "/alpha", 61}}));
        const auto about = f.calibration.calibrationAbout();
        QCOMPARE(about.value(folder + "/beta").line, QString("Beta matters"));
        QCOMPARE(about.value(folder + "/alpha").name, QString("alpha"));
        QCOMPARE(about.value(folder + "/gamma").line, QString());
    }

    void firstAnswerCreatesTheFile()
    {
        CalibrationStoreFixture f;
        QVERIFY(!f.calibration.taste());
        f.record("/work/a", "/work/b", "/work/b");
        TasteCalibration expected;
        expected.comparisons = {{"/work/a", "/work/b", "/work/b", noon.addMSecs(-250)}};
        QCOMPARE(f.calibration.taste(), std::optional<TasteCalibration>(expected));
        QCOMPARE(CalibrationStoreFixture::onDisk(), std::optional<TasteCalibration>(expected));
        QVERIFY(TasteCalibration::defaultPath().endsWith("/taste-unbundled.json"));
    }

    void answersBuildOnTheFile()
    {
        CalibrationStoreFixture f;
        TasteCalibration earlier;
        // The time is a whole second, like that of a recorded answer, so that the entry compares
        // equal after being saved and read back.
        earlier.comparisons = {{"/x", "/y", "/x", noon.addDays(-1).addMSecs(-250)}};
        earlier.anchors = "old anchors";
        // Saved before the first answer, so that recording has to read this file and add to it.
        QVERIFY(earlier.save(TasteCalibration::defaultPath()));
        f.record("/y", "/z", "/z");
        const auto taste = f.calibration.taste();
        QVERIFY(taste);
        QCOMPARE(taste->comparisons.size(), size_t(2));
        // The earlier answer stays in front; the new one is appended behind it.
        QCOMPARE(taste->comparisons.front(), earlier.comparisons.front());
        QCOMPARE(taste->anchors, std::optional<QString>()); // too few answers: the old anchors go
        QCOMPARE(CalibrationStoreFixture::onDisk(), taste);
    }

    // The anchors appear with the 15th answer, and from then on the evaluation prompts carry them.
    void anchorsFromTheFifteenthAnswer()
    {
        CalibrationStoreFixture f;
        f.store.store().setCachedFolders(describedPortfolio());
        const auto pairs = TasteCalibration::nextPairs(f.calibration.calibrationCandidates(), {}, 15, 42);
        QCOMPARE(int(pairs.size()), 15);
        int answered = 0;
        for (const auto& [left, right] : pairs) {
            // The lexically smaller path wins, which ranks the projects p0 to p6 without
            // contradictions, whichever pairs were drawn.
            f.record(left, right, left < right ? left : right);
            ++answered;
            // Checked after each answer, so anchors that came with the 14th or were missing at the
            // 15th would both fail.
            QCOMPARE(f.calibration.taste()->anchors.has_value(), answered >= 15);
        }
        const QString anchors = f.calibration.taste()->anchors.value_or(QString());
        QVERIFY(anchors.startsWith("The founder's scale"));
        QVERIFY(anchors.contains("- p0: vision 0")); // p0 wins every pair it is in
        QCOMPARE(TasteCalibration::storedAnchors(TasteCalibration::defaultPath()), std::optional<QString>(anchors));
        // The anchors close the prompt, set off by a blank line. They are read from the file here,
        // so the prompt needs no store.
        QVERIFY(EvaluationPrompts::calibratedStance(TasteCalibration::storedAnchors(TasteCalibration::defaultPath()))
                    .endsWith("\n\n" + anchors));
    }

    // A broken file used to be replaced by the one new answer; now it is kept aside first.
    void brokenFileIsKeptAside()
    {
        CalibrationStoreFixture f;
        const QString path = TasteCalibration::defaultPath();
        // Cut off in the middle of the JSON, so it cannot be parsed.
        test::writeFile(path, "{\"comparisons\": [broken");
        f.record("/a", "/b", "/a");
        // The unreadable content contributes nothing: the new file starts with the one answer just
        // given.
        QCOMPARE(CalibrationStoreFixture::onDisk()->comparisons.size(), size_t(1));
        const QStringList aside =
            QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + ".unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(test::readFile(QFileInfo(path).path() + u'/' + aside.first()),
                 QByteArray("{\"comparisons\": [broken"));
        // The fixture removes the calibration file alone. Left here, this copy would make the
        // count above 2 in the next run in the same folder.
        QFile::remove(QFileInfo(path).path() + u'/' + aside.first());
    }

    void quickAnswersAreAllKept()
    {
        CalibrationStoreFixture f;
        std::vector<QCoro::Task<>> running;
        // QCoro tasks start running when they are called, so all six recordings are under way
        // before the first is awaited.
        for (int i = 0; i < 6; ++i)
            running.push_back(f.calibration.recordComparison("/a", QStringLiteral("/b%1").arg(i), "/a"));
        for (auto& task : running)
            f.store.await(std::move(task));
        // Polls the file; value_or turns a missing or unreadable one into an empty calibration, so
        // the check goes on trying instead of reading an empty optional.
        QTRY_COMPARE(CalibrationStoreFixture::onDisk().value_or(TasteCalibration{}).comparisons.size(), size_t(6));
        const auto& comparisons = f.calibration.taste()->comparisons;
        // The answers must stand in the order of the calls, /b0 to /b5, however the saves
        // overlapped.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(comparisons.at(i).b, QStringLiteral("/b%1").arg(i));
        QCOMPARE(CalibrationStoreFixture::onDisk(), f.calibration.taste());
    }

    // A second caller during the read waits for it, then sees the calibration of the file.
    void secondLoadWaitsForTheFirst()
    {
        CalibrationStoreFixture f;
        TasteCalibration stored;
        stored.comparisons = {{"/x", "/y", "/y", noon.addMSecs(-250)}};
        QVERIFY(stored.save(TasteCalibration::defaultPath()));
        // Started but not awaited, so that the second load arrives while this one may still be
        // reading.
        auto first = f.calibration.loadTaste();
        bool secondSaw = false;
        // Named, so that its captures outlive the coroutine.
        auto secondCaller = [&]() -> QCoro::Task<> {
            co_await f.calibration.loadTaste();
            // Noted inside the coroutine, at the moment its load returns. A check after the awaits
            // would also pass if the second caller had come back too early, with nothing loaded.
            secondSaw = f.calibration.taste() == std::optional<TasteCalibration>(stored);
        };
        auto second = secondCaller();
        f.store.await(std::move(second));
        QVERIFY(secondSaw);
        // Awaited as well, so that the first load has ended before the fixture is destroyed.
        f.store.await(std::move(first));
    }

    void deleteAllWritesAnEmptyCalibration()
    {
        CalibrationStoreFixture f;
        f.store.store().setCachedFolders(describedPortfolio());
        for (int i = 0; i < 15; ++i)
            f.record(QStringLiteral("/work/p%1").arg(i % 7), QStringLiteral("/work/p%1").arg((i + 1) % 7), "/work/p0");
        // Fifteen answers have produced anchors, so the comparison with an empty calibration below
        // shows that they go together with the answers.
        QVERIFY(f.calibration.taste()->anchors);
        f.store.await(f.calibration.deleteAllComparisons());
        QCOMPARE(f.calibration.taste(), std::optional<TasteCalibration>(TasteCalibration{}));
        // The file must still be there and load as an empty calibration; a deleted file would not
        // match.
        QCOMPARE(CalibrationStoreFixture::onDisk(), std::optional<TasteCalibration>(TasteCalibration{}));
    }

    // A calibration that cannot be written says so on the status line; the answer stays in memory.
    void failedSaveShowsOnTheStatusLine()
    {
        CalibrationStoreFixture f;
        // Puts a folder where the file belongs. The folder inside it keeps it from being empty, so
        // a save cannot simply replace it.
        QDir().mkpath(TasteCalibration::defaultPath() + "/in-the-way");
        f.record("/a", "/b", "/a");
        QCOMPARE(f.calibration.taste()->comparisons.size(), size_t(1));
        // Compares the beginning alone, as the reason in the parentheses depends on the system.
        QVERIFY2(f.store.store().state().statusLine().startsWith("⚠️ Taste calibration not saved ("),
                 qPrintable(f.store.store().state().statusLine()));
        // The fixture's QFile::remove cannot delete a folder, so it would block the saves of later
        // tests.
        QDir(TasteCalibration::defaultPath()).removeRecursively();
    }
};

TAVRIN_TEST(CalibrationStoreTest)
#include "CalibrationStoreTest.moc"
