/*
 * Pins down the text and the matches that RovivoKnowledge derives from projects and repositories:
 * the portfolio table, the block of remote names, and the projects an answer refers to. The
 * helpers build rows with just the fields a case needs, and a fixed clock is passed in where age
 * matters. Expected values are whole strings or ordered lists, so a change in sorting, separators
 * or limits shows up here.
 */
#include "Tavrin/Chat/RovivoKnowledge.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Leaves a score or favorite that is not given unset, which the table shows differently from 0.
FolderCache row(const QString& name, std::optional<qint64> favorite = std::nullopt,
                std::optional<qint64> gem = std::nullopt)
{
    FolderCache made;
    made.id = QUuid::createUuid();
    made.displayName = name;
    made.path = u"/work/"_qs + name;
    WibbeltData data;
    data.favorite = favorite;
    data.scoring.overallGemScore = gem;
    made.data = data;
    return made;
}

QStringList names(const std::vector<FolderCache>& rows)
{
    QStringList out;
    for (const FolderCache& r : rows)
        out << r.displayName;
    return out;
}

// A fixed moment keeps the ages in days the same whenever the tests run.
const QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);

// Without a day count pushedAt stays unset, which stands for a repository with no known push.
GitHubRepo repo(const QString& name, std::optional<qint64> pushedDaysAgo, bool archived = false)
{
    GitHubRepo made;
    made.name = name;
    made.isArchived = archived;
    if (pushedDaysAgo)
        made.pushedAt = now.addDays(-*pushedDaysAgo);
    return made;
}

} // namespace

class RovivoKnowledgeTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableLine()
    {
        FolderCache seedling = row(u"Seedling"_qs, 1, 72);
        seedling.data->scoring.impact = 8;
        seedling.data->scoring.effortToComplete = 3;
        seedling.data->git.staleDays = 12;
        seedling.data->scoring.aiNote = u"Plant-care planner for balconies"_qs;
        // With no report on the row, the last cell falls back to the AI note.
        QCOMPARE(
            RovivoKnowledge::portfolioTable({seedling}),
            u"- Seedling | Rated | gem 72 | impact 8 | effort 3 | idle 12d | fav1 | Plant-care planner for balconies"_qs);
        QCOMPARE(RovivoKnowledge::portfolioTable({}), QString());
    }

    void tableOrderAndEmptyCells()
    {
        // This row gets no data at all, unlike those from row(), and so is listed as Discovered,
        // not Rated.
        FolderCache bare;
        bare.id = QUuid::createUuid();
        bare.displayName = u"bare"_qs;
        FolderCache retired = row(u"old"_qs, 0, 10);
        retired.data->retired = true;
        FolderCache longVision = row(u"wide"_qs, std::nullopt, 5);
        longVision.data->report = ReEntryReport{};
        // 60 + 1 + 89 = 150 characters. The line break becomes a space, which keeps the project on
        // one table line, and the text is cut at 100: 60 a, the space, 39 b.
        longVision.data->report->vision = QString(60, u'a') + u'\n' + QString(89, u'b');
        const QStringList lines = RovivoKnowledge::portfolioTable({bare, row(u"high"_qs, std::nullopt, 90),
                                                                   row(u"fav"_qs, 2, 40), retired, longVision})
                                      .split(u'\n');
        QCOMPARE(lines.size(), 5);
        // The favorite leads although its gem is 40 against 90. The others follow by falling gem,
        // 90, 10, 5, and the row without one comes last; a favorite of 0 earns no lead.
        QVERIFY(lines[0].startsWith(u"- fav | Rated | gem 40 |"_qs));
        QVERIFY(lines[1].startsWith(u"- high |"_qs));
        QVERIFY(lines[2].startsWith(u"- old |"_qs));
        QVERIFY(lines[2].contains(u"| fav0,retired | —"_qs));
        // An empty flags cell is left out altogether, so the vision follows idle directly, while
        // missing numbers keep their cell with a dash.
        QCOMPARE(lines[3],
                 u"- wide | Rated | gem 5 | impact — | effort — | idle —d | "_qs + QString(60, u'a') + u' '
                     + QString(39, u'b'));
        QCOMPARE(lines[4], u"- bare | Discovered | gem — | impact — | effort — | idle —d | —"_qs);
    }

    void remoteBlock_data()
    {
        QTest::addColumn<qsizetype>("cap");
        QTest::addColumn<QString>("block");
        // The cap counts names over all groups. Three of the six active ones use it up, so the
        // groups after it vanish and 8 - 3 = 5 are reported as left out.
        QTest::newRow("cap 3") << qsizetype(3)
                               << u"active (6): alpha, beta, delta … +3 more\n(5 more names left out)"_qs;
        QTest::newRow("room for all") << qsizetype(400)
                                      << u"active (6): alpha, beta, delta, epsilon, gamma, nopush\ndormant (1): "
                                         u"sleepy\narchived (1): gone"_qs;
        QTest::newRow("cap 0") << qsizetype(0) << u"(8 more names left out)"_qs;
    }
    void remoteBlock()
    {
        QFETCH(qsizetype, cap);
        // alpha at 90 days is still active and sleepy at 91 is dormant, so the limit includes day
        // 90. gone was pushed yesterday but counts as archived, and nopush, with no date, counts
        // as active.
        const std::vector<GitHubRepo> repos{
            repo(u"gamma"_qs, 1), repo(u"alpha"_qs, 90),  repo(u"epsilon"_qs, 2),    repo(u"beta"_qs, 3),
            repo(u"delta"_qs, 4), repo(u"sleepy"_qs, 91), repo(u"gone"_qs, 1, true), repo(u"nopush"_qs, std::nullopt)};
        QTEST(RovivoKnowledge::remoteBlock(repos, cap, now), "block");
        // No repositories means no text, not a line about 0 names left out.
        QCOMPARE(RovivoKnowledge::remoteBlock({}, 0, now), QString());
    }

    void referenced_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("hyphen is part of a word") << u"Use the api-gateway"_qs << QStringList();
        QTest::newRow("two letters never") << u"go for it, go"_qs << QStringList();
        QTest::newRow("longer name first") << u"Seedling is ahead"_qs << QStringList{u"Seedling"_qs};
        // The first "seed" sits inside "seedlings" and fails the whole-word test; the later
        // free-standing one is not tried.
        QTest::newRow("only the first occurrence") << u"seedlings and seed"_qs << QStringList();
        QTest::newRow("case and punctuation") << u"Try API, then (seed)."_qs << QStringList{u"Seed"_qs, u"api"_qs};
        // Longest first: three, then four and five, then one and two. Names of equal length keep
        // the order of the rows below, so six is the one cut.
        QTest::newRow("at most five") << u"one two three four five six"_qs
                                      << QStringList{u"three"_qs, u"four"_qs, u"five"_qs, u"one"_qs, u"two"_qs};
    }
    void referenced()
    {
        QFETCH(QString, answer);
        const std::vector<FolderCache> rows{row(u"api"_qs),  row(u"go"_qs),  row(u"Seed"_qs),  row(u"Seedling"_qs),
                                            row(u"one"_qs),  row(u"two"_qs), row(u"three"_qs), row(u"four"_qs),
                                            row(u"five"_qs), row(u"six"_qs)};
        QTEST(names(RovivoKnowledge::referencedProjects(answer, rows)), "found");
    }
};

TAVRIN_TEST(RovivoKnowledgeTest)
#include "RovivoKnowledgeTest.moc"
