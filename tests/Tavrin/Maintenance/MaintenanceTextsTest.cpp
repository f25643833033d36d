/*
 * Feeds hand-built projects, dimension scores, model answers and dates to the helpers behind the
 * maintenance reports and compares the text or selection that comes back. Most tests are
 * table-driven: a `_data` slot fills the rows and the slot of the same name runs once per row. In
 * the expected columns an empty string stands for a line that must not appear. Ages are counted
 * from one fixed time, so results don't depend on the day the tests run.
 */
#include "Tavrin/Maintenance/IdeaRelevance.h"
#include "Tavrin/Maintenance/MonthlyFacts.h"
#include "Tavrin/Maintenance/StarJumps.h"
#include "Tavrin/Maintenance/WeeklyDigest.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

using Dimensions = std::vector<std::vector<DimensionScore>>;

DimensionScore score(const QString& key, const QString& label, qint64 value)
{
    return {key, label, value, {}};
}

const QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);

// Builds a row whose gem score is set. Impact and idle days stay unset unless passed, which is how
// the tests below reach the paths for missing values. The path is "/p/" plus the name.
FolderCache rated(const QString& name, qint64 gem, std::optional<qint64> impact = std::nullopt,
                  std::optional<qint64> staleDays = std::nullopt)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = u"/p/"_qs + name;
    WibbeltData data;
    data.scoring.overallGemScore = gem;
    data.scoring.impact = impact;
    data.git.staleDays = staleDays;
    row.data = data;
    return row;
}

QStringList names(const std::vector<FolderCache>& rows)
{
    QStringList out;
    for (const FolderCache& row : rows)
        out << row.displayName;
    return out;
}

} // namespace

// QTest stores column values in a QVariant, so the type must be declared to the meta-object system
// before `addColumn<Dimensions>` and QFETCH use it. The macro specializes a Qt template and
// therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Dimensions)

class MaintenanceTextsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The outer list holds one entry per project, the inner one that project's scores. Scores are
    // averaged per area across projects; the line names the two lowest averages in rising order,
    // then the highest.
    void portfolioSummary_data()
    {
        QTest::addColumn<Dimensions>("projects");
        QTest::addColumn<QString>("line"); // empty: none
        QTest::newRow("nothing") << Dimensions{} << QString();
        QTest::newRow("only empty lists") << Dimensions{{}, {}} << QString();
        QTest::newRow("three areas") << Dimensions{{score(u"tests"_qs, u"Tests"_qs, 31),
                                                    score(u"doku"_qs, u"Docs"_qs, 45)},
                                                   {score(u"sec"_qs, u"Security"_qs, 80)}}
                                     << u"Weakest areas: Tests ∅31 · Docs ∅45 — strongest: Security ∅80"_qs;
        // Both scores share the key "tests", so they form one area: (50 + 61) / 2 = 55.5 is cut to
        // 55, and the label is the one met first. A single area is both weakest and strongest.
        QTest::newRow("average truncates, first label wins")
            << Dimensions{{score(u"tests"_qs, u"Tests"_qs, 50)}, {score(u"tests"_qs, u"Testing"_qs, 61)}}
            << u"Weakest areas: Tests ∅55 — strongest: Tests ∅55"_qs;
        // Areas are told apart by key, not label; merging by label would give one area at 45. With
        // just two areas, the 70 shows up as second weakest and again as strongest.
        QTest::newRow("same label, different keys are two areas")
            << Dimensions{{score(u"a"_qs, u"Code"_qs, 70), score(u"b"_qs, u"Code"_qs, 20)}}
            << u"Weakest areas: Code ∅20 · Code ∅70 — strongest: Code ∅70"_qs;
        // The tie keeps input order, and the last of the tied areas counts as strongest. Ordering
        // by key or label would put Alpha first, so a change to an unstable sort could break this
        // row.
        QTest::newRow("equal averages keep first-seen order")
            << Dimensions{{score(u"z"_qs, u"Zeta"_qs, 40), score(u"a"_qs, u"Alpha"_qs, 40),
                           score(u"m"_qs, u"Mu"_qs, 40)}}
            << u"Weakest areas: Zeta ∅40 · Alpha ∅40 — strongest: Mu ∅40"_qs;
    }
    void portfolioSummary()
    {
        QFETCH(Dimensions, projects);
        QFETCH(QString, line);
        const std::optional<QString> summary = monthlyFacts::buildPortfolioSummary(projects);
        QCOMPARE(summary.value_or(QString()), line);
        // Checked separately because `value_or` above would let an empty string pass for no
        // summary.
        QCOMPARE(summary.has_value(), !line.isEmpty());
    }

    // The fingerprint sorts the paths and joins them with "|", so the same set gives the same
    // string however it was gathered, while adding a project changes it.
    void fingerprintIgnoresOrder()
    {
        QCOMPARE(monthlyFacts::resonanceFingerprint({u"/b"_qs, u"/a"_qs}), u"/a|/b"_qs);
        QCOMPARE(monthlyFacts::resonanceFingerprint({u"/a"_qs, u"/b"_qs}),
                 monthlyFacts::resonanceFingerprint({u"/b"_qs, u"/a"_qs}));
        QVERIFY(monthlyFacts::resonanceFingerprint({u"/a"_qs})
                != monthlyFacts::resonanceFingerprint({u"/a"_qs, u"/b"_qs}));
    }

    void starJumps_data()
    {
        QTest::addColumn<qint64>("before"); // -1: not in the baseline
        QTest::addColumn<qint64>("stars");
        QTest::addColumn<QString>("line");
        // The threshold handed to `alerts` below is 10 and is inclusive: 15 - 5 = 10 gives an
        // alert, 14 - 5 = 9 in the next row does not.
        QTest::newRow("gain of exactly the threshold")
            << qint64(5) << qint64(15) << u"⭐ alpha: +10 stars since last quarter — someone out there is interested"_qs;
        QTest::newRow("one short") << qint64(5) << qint64(14) << QString();
        // Without a baseline entry there is no gain to measure, so even 500 stars stay silent.
        // Treating a missing entry as 0 would raise an alert for every popular project on first
        // sight.
        QTest::newRow("first seen") << qint64(-1) << qint64(500) << QString();
        QTest::newRow("lost stars") << qint64(40) << qint64(10) << QString();
    }
    void starJumps()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, stars);
        QFETCH(QString, line);
        QMap<QString, qint64> baseline;
        if (before >= 0)
            baseline.insert(u"/p/alpha"_qs, before);
        const QStringList lines = starJumps::alerts(baseline, {{u"/p/alpha"_qs, u"alpha"_qs, stars}}, 10);
        QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
    }

    void weeklyText_data()
    {
        QTest::addColumn<int>("inView");
        QTest::addColumn<int>("ratedCount");
        QTest::addColumn<int>("deep");
        QTest::addColumn<int>("fresh");
        QTest::addColumn<QStringList>("rekindled");
        QTest::addColumn<int>("decided");
        QTest::addColumn<int>("stopped");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("text");
        // One project takes the singular, and parts whose count is zero or whose list is empty are
        // left out, while the rated and deep counts stay even at 0.
        QTest::newRow("one project alone")
            << 1 << 0 << 0 << 0 << QStringList() << 0 << 0 << QString() << u"1 project in view (0 rated, 0 deep)"_qs;
        QTest::newRow("new and best bet")
            << 3 << 2 << 1 << 4 << QStringList() << 0 << 0 << u"alpha"_qs
            << u"3 projects in view (2 rated, 1 deep) · 4 newly discovered · best bet: alpha"_qs;
        // The count covers all five projects, but only the first three are named, which keeps the
        // line short.
        QTest::newRow("five rekindled name three")
            << 5 << 0 << 0 << 0 << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs} << 0 << 0 << QString()
            << u"5 projects in view (0 rated, 0 deep) · 5 alive again: a, b, c"_qs;
        // Stopped projects are a share of the decided ones, not added to them: 2 decided, 1 of
        // them stopped. The next row drops the bracket when none were stopped.
        QTest::newRow("decided with one stopped") << 2 << 0 << 0 << 0 << QStringList() << 2 << 1 << QString()
                                                  << u"2 projects in view (0 rated, 0 deep) · 2 decided (1 stopped)"_qs;
        QTest::newRow("decided without stops") << 2 << 0 << 0 << 0 << QStringList() << 2 << 0 << QString()
                                               << u"2 projects in view (0 rated, 0 deep) · 2 decided"_qs;
    }
    void weeklyText()
    {
        WeeklyDigest digest;
        QFETCH(int, inView);
        QFETCH(int, ratedCount);
        QFETCH(int, deep);
        QFETCH(int, fresh);
        QFETCH(QStringList, rekindled);
        QFETCH(int, decided);
        QFETCH(int, stopped);
        QFETCH(QString, best);
        digest.inView = inView;
        digest.rated = ratedCount;
        digest.deep = deep;
        digest.newlyDiscovered = fresh;
        digest.rekindled = rekindled;
        digest.decided = decided;
        digest.stopped = stopped;
        if (!best.isEmpty())
            digest.bestBet = best;
        QTEST(digest.text(), "text");
    }

    void weeklyFreshness_data()
    {
        QTest::addColumn<qint64>("age"); // -1: no date
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<bool>("shown");
        // The limit is exclusive: 604,800 seconds are seven days, so a report of 601,200 seconds
        // is shown and one of exactly 604,800 is not.
        QTest::newRow("six days 23 hours") << qint64(604'800 - 3600) << true << true;
        QTest::newRow("seven days") << qint64(604'800) << true << false;
        // A report needs both its text and its date; either one alone yields nothing.
        QTest::newRow("text without date") << qint64(-1) << true << false;
        QTest::newRow("date without text") << qint64(10) << false << false;
    }
    void weeklyFreshness()
    {
        QFETCH(qint64, age);
        QFETCH(bool, hasText);
        MaintenanceConfig maintenance;
        if (hasText)
            maintenance.weeklyDigestText = u"report"_qs;
        if (age >= 0)
            maintenance.weeklyDigestAt = now.addSecs(-age);
        QTEST(WeeklyDigest::ifFresh(maintenance, now).has_value(), "shown");
    }

    void relevanceCandidates()
    {
        std::vector<FolderCache> rows;
        // Impacts run from 0 for p0 to 70 for p7 at equal gem scores, so a higher number means a
        // higher weight.
        for (int i = 0; i < 8; ++i)
            rows.push_back(rated(u"p%1"_qs.arg(i), 50, 10 * i));
        // A verdict set by the user is left alone, however old its date and however high the
        // scores.
        FolderCache byUser = rated(u"user"_qs, 99, 99, 400);
        byUser.data->relevance = RelevanceVerdict{
            RelevanceVerdict::Status::Aging, {}, RelevanceVerdict::Source::User, u"2019-01-01T00:00:00Z"_qs};
        // Checked 89 days before `now`, which still counts as recent enough to skip.
        FolderCache recent = rated(u"recent"_qs, 99, 99, 400);
        recent.data->relevance = RelevanceVerdict{RelevanceVerdict::Status::Current,
                                                  {},
                                                  RelevanceVerdict::Source::Llm,
                                                  now.addSecs(-89 * 86'400).toString(Qt::ISODate)};
        // Read as a date, this check would lie 18 days back and rule the project out. Impact 100
        // then puts it at the head of the list.
        FolderCache fractional = rated(u"fractional"_qs, 99, 100, 365);
        fractional.data->relevance = RelevanceVerdict{
            RelevanceVerdict::Status::Current, {}, RelevanceVerdict::Source::Llm, u"2026-12-01T00:00:00.5Z"_qs};
        FolderCache retired = rated(u"retired"_qs, 99, 99, 400);
        retired.data->retired = true;
        // `rated` always sets a gem score, so it is cleared here: a project without one is no
        // candidate, which is not the same as a score of 0.
        FolderCache unrated = rated(u"unrated"_qs, 0, 99, 400);
        unrated.data->scoring.overallGemScore.reset();
        // The excluded rows carry impact 99, so one let through by mistake would outrank p7 and
        // show up among the five expected names.
        rows.insert(rows.begin(), {byUser, recent, fractional, retired, unrated});
        // Five of highest weight; the unreadable check date makes a candidate.
        QCOMPARE(names(ideaRelevance::candidates(rows, now)),
                 (QStringList{u"fractional"_qs, u"p7"_qs, u"p6"_qs, u"p5"_qs, u"p4"_qs}));
    }

    // Idle time adds weight up to 365 days and no further, so 400 days weigh the same as 365. The
    // second check, 300 against 365, shows that the weight still grows below the cap.
    void idleWeightCapsAtAYear()
    {
        QCOMPARE(ideaRelevance::weight(rated(u"a"_qs, 50, 60, 400)),
                 ideaRelevance::weight(rated(u"b"_qs, 50, 60, 365)));
        QVERIFY(ideaRelevance::weight(rated(u"a"_qs, 50, 60, 300))
                < ideaRelevance::weight(rated(u"b"_qs, 50, 60, 365)));
    }

    // Each project must stay on one line of the prompt, so the line break in the note becomes a
    // space. Unset values appear as a dash rather than 0, and the date comes from the `now` passed
    // in.
    void relevancePromptLine()
    {
        FolderCache row = rated(u"alpha"_qs, 50);
        row.data->scoring.aiNote = u"two\nlines"_qs;
        const QString prompt = ideaRelevance::prompt({row}, now);
        QVERIFY(prompt.contains(u"Today’s date: 2026-12-19\n\nProjects:\n"_qs));
        QVERIFY(prompt.contains(
            u"- alpha: Vision: two lines | Impact — | Progress — | Remaining effort — | idle for — days\n\nStatus:"_qs));
    }

    void relevanceAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("read"); // "name=status=reason"
        // The array is found inside a code fence, name and reason are trimmed, and the status is
        // matched without regard to case or surrounding whitespace. In the expected strings 0 is
        // current, 1 aging and 2 obsolete.
        QTest::newRow("fenced array")
            << u"```json\n[{\"name\":\" Alpha \",\"status\":\" Obsolete\\n\",\"reason\":\" gone \"}]\n```"_qs
            << QStringList{u"Alpha=2=gone"_qs};
        // Objects with no array around them are read too, and a missing or null reason becomes an
        // empty one without costing the verdict.
        QTest::newRow("bare objects, missing reason")
            << u"{\"name\":\"a\",\"status\":\"CURRENT\"} {\"name\":\"b\",\"status\":\"aging\",\"reason\":null}"_qs
            << QStringList{u"a=0="_qs, u"b=1="_qs};
        // An unknown word drops that entry alone; the valid one after it is still read.
        QTest::newRow("unknown status word is no verdict")
            << u"[{\"name\":\"a\",\"status\":\"outdated\",\"reason\":\"x\"},{\"name\":\"b\",\"status\":\"aging\"}]"_qs
            << QStringList{u"b=1="_qs};
        // A name must be a string with something left after trimming, so the blank name and the
        // number 3 are both skipped, as is the entry lacking a status.
        QTest::newRow("empty name and missing status skipped")
            << u"[{\"name\":\"  \",\"status\":\"aging\"},{\"name\":\"c\"},{\"name\":3,\"status\":\"aging\"}]"_qs
            << QStringList();
        QTest::newRow("prose only") << u"I cannot tell."_qs << QStringList();
    }
    void relevanceAnswers()
    {
        QFETCH(QString, answer);
        QStringList read;
        for (const ideaRelevance::Result& result : ideaRelevance::parse(answer))
            read << result.name + u'=' + QString::number(int(result.status)) + u'=' + result.reason;
        QTEST(read, "read");
    }

    void relevanceFinding_data()
    {
        QTest::addColumn<qint64>("aging");
        QTest::addColumn<qint64>("obsolete");
        QTest::addColumn<QString>("line");
        // A count of zero drops its part of the line, and two zeros give no line at all.
        QTest::newRow("both") << qint64(2) << qint64(1) << u"⏳ Idea relevance: 2 aging, 1 obsolete"_qs;
        QTest::newRow("obsolete only") << qint64(0) << qint64(1) << u"⏳ Idea relevance: 1 obsolete"_qs;
        QTest::newRow("all current") << qint64(0) << qint64(0) << QString();
    }
    void relevanceFinding()
    {
        QFETCH(qint64, aging);
        QFETCH(qint64, obsolete);
        QTEST(ideaRelevance::findingLine(aging, obsolete).value_or(QString()), "line");
    }
};

TAVRIN_TEST(MaintenanceTextsTest)
#include "MaintenanceTextsTest.moc"
