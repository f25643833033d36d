/*
 * Checks the activity feed and the labels of the funnel bar, both as plain functions of their
 * arguments. The feed tests pass in a fixed moment as the present, so ages and windows do not
 * depend on the machine's clock. They cover which date of a project wins, where the window ends,
 * how local and remote entries are merged and how an age is worded. The funnel tests cover the
 * time estimates on the buttons and the counts per tier.
 */
#include "Tavrin/Doorman/ActivityFeed.h"
#include "Tavrin/Doorman/FunnelBar.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using ActivityFeed::Source;

namespace {

const QDateTime now = QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());

// A negative number stands for a missing date, so this helper cannot build a date in the future;
// the age test calls addSecs itself for that.
std::optional<QDateTime> ago(qint64 seconds)
{
    if (seconds < 0)
        return std::nullopt;
    return now.addSecs(-seconds);
}

} // namespace

using Ages = QList<qint64>; // commit, push, session seconds ago; -1: none

class ActivityFeedTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void latestActivityOfAProject_data()
    {
        QTest::addColumn<Ages>("ages");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("source"); // -1: not listed
        // Commit and session share the same second here, and the commit is the one reported.
        QTest::newRow("commit and session at once: commit") << Ages{3600, -1, 3600} << qint64(7) << int(Source::Commit);
        // 3599 seconds ago is one second later than 3600 seconds ago, so the push beats both
        // others.
        QTest::newRow("a push a second later wins") << Ages{3600, 3599, 3600} << qint64(7) << int(Source::Push);
        QTest::newRow("push three days back, window 7") << Ages{-1, 3 * 86400, -1} << qint64(7) << int(Source::Push);
        QTest::newRow("push three days back, window 2") << Ages{-1, 3 * 86400, -1} << qint64(2) << -1;
        QTest::newRow("no dates") << Ages{-1, -1, -1} << qint64(30) << -1;
        // The cut-off itself still counts: 2 * 86400 = 172800 seconds back is exactly two days,
        // and the session is listed.
        QTest::newRow("exactly at the cut-off") << Ages{-1, -1, 2 * 86400} << qint64(2) << int(Source::Claude);
        // With a window of 0 the cut-off is the present moment, which the commit just meets. The
        // push, one second older, is neither the latest nor inside the window.
        QTest::newRow("window 0 keeps only now") << Ages{0, 1, -1} << qint64(0) << int(Source::Commit);
    }
    void latestActivityOfAProject()
    {
        QFETCH(Ages, ages);
        QFETCH(qint64, days);
        QFETCH(int, source);
        // The three dates follow the order of Ages: commit, push, session.
        const ActivityFeed::Local project{QUuid::createUuid(),   QStringLiteral("p"),
                                          ago(ages[0]),          ago(ages[1]),
                                          ago(ages[2]),          QStringLiteral("https://github.com/a/p"),
                                          QStringLiteral("Park")};
        const auto found = ActivityFeed::entries({project}, {}, days, now);
        QCOMPARE(found.size(), source < 0 ? 0U : 1U);
        if (source < 0)
            return;
        QCOMPARE(int(found.front().source), source);
        // The entry's id is the UUID as upper-case text without braces, while localId keeps the
        // UUID itself.
        QCOMPARE(found.front().id, project.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(found.front().localId, std::optional(project.id));
        QCOMPARE(found.front().verdict, project.verdict);
    }

    void ageInWholeDays_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // A date ahead of the present, as a clock that runs fast would give, reads as today and
        // not as a negative age.
        QTest::newRow("a minute in the future") << qint64(-60) << u"today"_qs;
        QTest::newRow("23 hours") << qint64(23 * 3600) << u"today"_qs;
        QTest::newRow("24 hours") << qint64(24 * 3600) << u"yesterday"_qs;
        // Elapsed time counts, not the calendar: 47 hours before noon on 10 June is 13:00 on 8
        // June, but only one whole day has passed, so the text is "yesterday".
        QTest::newRow("47 hours") << qint64(47 * 3600) << u"yesterday"_qs;
        // The 5 seconds beyond nine full days are dropped.
        QTest::newRow("nine days") << qint64(9 * 86400 + 5) << u"9 days ago"_qs;
        QTest::newRow("two days in the future") << qint64(-2 * 86400) << u"today"_qs;
    }
    void ageInWholeDays()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QCOMPARE(ActivityFeed::ageText(now.addSecs(-secondsAgo), now), text);
    }

    void remoteRepositoriesAndOrder()
    {
        const QUuid localId = QUuid::createUuid();
        const std::vector<ActivityFeed::Local> local{
            {localId, QStringLiteral("older"), ago(7200), {}, {}, {}, {}},
            {QUuid::createUuid(), QStringLiteral("tie"), ago(60), {}, {}, {}, {}}};
        const std::vector<ActivityFeed::Remote> remote{
            {QStringLiteral("a/never"), QStringLiteral("never"), std::nullopt, QStringLiteral("u1")},
            {QStringLiteral("a/tie"), QStringLiteral("remote tie"), ago(60), QStringLiteral("u2")},
            {QStringLiteral("a/new"), QStringLiteral("newest"), ago(1), QStringLiteral("u3")}};
        // The window of one day holds everything dated here, as 7200 seconds is two hours; "never"
        // falls out because it has no push date. The rest is sorted newest first: 1, 60, 60 and
        // 7200 seconds. At the tie the local project comes before the remote one, though "remote
        // tie" would be first by name.
        const auto found = ActivityFeed::entries(local, remote, 1, now);
        QStringList names;
        for (const auto& entry : found)
            names.append(entry.name);
        QCOMPARE(names,
                 (QStringList{QStringLiteral("newest"), QStringLiteral("tie"), QStringLiteral("remote tie"),
                              QStringLiteral("older")}));
        // A remote entry has no UUID to use, so its id is "gh-" plus the slug, and both localId
        // and the verdict stay empty.
        QCOMPARE(found.front(),
                 (ActivityFeed::Entry{QStringLiteral("gh-a/new"), QStringLiteral("newest"), *ago(1), Source::Push,
                                      std::nullopt, QStringLiteral("u3"), std::nullopt}));
        QCOMPARE(ActivityFeed::text(Source::Claude), QStringLiteral("Claude session"));
        QCOMPARE(ActivityFeed::text(Source::Push), QStringLiteral("GitHub push"));
    }

    void funnelEstimates_data()
    {
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing waits: no button") << qint64(0) << false << QString();
        QTest::newRow("eight to rate") << qint64(8) << false << QStringLiteral("Rate 8 · ~1 min");
        // Eight and nine share one estimate while eighteen gives three minutes, so the count in
        // the label is exact and the minutes are coarse.
        QTest::newRow("nine to rate") << qint64(9) << false << QStringLiteral("Rate 9 · ~1 min");
        QTest::newRow("eighteen to rate") << qint64(18) << false << QStringLiteral("Rate 18 · ~3 min");
        QTest::newRow("four to deepen") << qint64(4) << true << QStringLiteral("Deepen 4 · ~1 min");
        QTest::newRow("five to deepen") << qint64(5) << true << QStringLiteral("Deepen 5 · ~1 min");
        // Deepening costs more time per project than rating: twelve take about four minutes here,
        // while eighteen ratings take about three.
        QTest::newRow("twelve to deepen") << qint64(12) << true << QStringLiteral("Deepen 12 · ~4 min");
    }
    void funnelEstimates()
    {
        QFETCH(qint64, pending);
        QFETCH(bool, deep);
        QFETCH(QString, label);
        const std::optional<QString> shown = deep ? FunnelBar::deepenLabel(pending) : FunnelBar::rateLabel(pending);
        QCOMPARE(shown.value_or(QString()), label);
        // Checked separately because value_or turns a missing label into an empty string, which
        // would hide a label that exists but is empty.
        QCOMPARE(shown.has_value(), !label.isEmpty());
    }

    void funnelCounts()
    {
        std::vector<PriorityProject> projects(5);
        projects[0].tier = Tier::Discovered;
        projects[1].tier = Tier::Triaged;
        projects[2].tier = Tier::Deep;
        projects[3].tier = Tier::Deep;
        projects[3].retired = true;
        projects[4].tier = Tier::Triaged;
        projects[4].retired = true;
        // Retired projects count only in the last number. The live ones are 0, 1 and 2, which
        // gives 3; of these, 1 and 2 are at least triaged, which gives 2; project 2 alone is deep,
        // which gives 1. Projects 3 and 4 are the 2 retired, whatever their tier.
        QCOMPARE(FunnelBar::counts(projects), (FunnelBar::Counts{3, 2, 1, 2}));
        QCOMPARE(FunnelBar::retiredHelp(2), QStringLiteral("2 retired"));
    }
};

TAVRIN_TEST(ActivityFeedTest)
#include "ActivityFeedTest.moc"
