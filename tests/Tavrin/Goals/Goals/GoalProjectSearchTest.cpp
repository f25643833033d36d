#include "Tavrin/Goals/GoalProjectSearch.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

SteeringItem searchRow(const QString& name, std::optional<PortfolioDecision::Verdict> verdict, bool frozen = false)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = name;
    row.path = QStringLiteral("/w/") + name;
    row.frozen = frozen;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
        row.decision = decision;
    }
    return row;
}

QStringList names(const std::vector<SteeringItem>& rows)
{
    QStringList all;
    for (const SteeringItem& row : rows)
        all << row.path.mid(3);
    return all;
}

} // namespace

class GoalProjectSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void candidates_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("empty: continued only")
            << QString() << QStringList{} << QStringList{u"alpha"_qs, u"Beta"_qs, u"beta2"_qs};
        QTest::newRow("blanks count as empty")
            << QStringLiteral(" \t ") << QStringList{} << QStringList{u"alpha"_qs, u"Beta"_qs, u"beta2"_qs};
        QTest::newRow("chosen leave") << QString() << QStringList{u"/w/Beta"_qs}
                                      << QStringList{u"alpha"_qs, u"beta2"_qs};
        QTest::newRow("a letter searches all unfrozen")
            << QStringLiteral("A") << QStringList{}
            << QStringList{u"alpha"_qs, u"Beta"_qs, u"beta2"_qs, u"gamma"_qs, u"parked"_qs};
        QTest::newRow("trimmed, case-insensitive")
            << QStringLiteral("\tBET ") << QStringList{} << QStringList{u"Beta"_qs, u"beta2"_qs};
        QTest::newRow("frozen never") << QStringLiteral("ice") << QStringList{} << QStringList{};
    }

    void candidates()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, offered);
        using V = PortfolioDecision::Verdict;
        const std::vector<SteeringItem> rows{
            searchRow(QStringLiteral("gamma"), std::nullopt),  searchRow(QStringLiteral("beta2"), V::Weiter),
            searchRow(QStringLiteral("ice"), V::Weiter, true), searchRow(QStringLiteral("Beta"), V::Weiter),
            searchRow(QStringLiteral("parked"), V::Park),      searchRow(QStringLiteral("alpha"), V::Weiter)};
        const QDateTime now(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
        QCOMPARE(names(GoalProjectSearch::candidates(rows, chosen, query, now)), offered);
    }

    void atMostThirtyHits()
    {
        std::vector<SteeringItem> rows;
        for (int i = 0; i < 40; ++i)
            rows.push_back(searchRow(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), std::nullopt));
        const auto hits = GoalProjectSearch::candidates(rows, {}, QStringLiteral("p"), QDateTime::currentDateTimeUtc());
        QCOMPARE(hits.size(), std::size_t(30));
        QCOMPARE(hits.front().name, QStringLiteral("p00"));
    }

    void nameOfAGonePathIsItsFolder()
    {
        const std::vector<SteeringItem> rows{searchRow(QStringLiteral("alpha"), std::nullopt)};
        QCOMPARE(GoalProjectSearch::nameOf(rows, QStringLiteral("/w/alpha")), QStringLiteral("alpha"));
        QCOMPARE(GoalProjectSearch::nameOf(rows, QStringLiteral("/old/place/zeta/")), QStringLiteral("zeta"));
    }
};

TAVRIN_TEST(GoalProjectSearchTest)
#include "GoalProjectSearchTest.moc"
