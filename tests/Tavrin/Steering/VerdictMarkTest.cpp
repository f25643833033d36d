/*
 * Checks how VerdictMark::ofPath() finds the mark for a project path among the steering rows.
 * Every table row looks up one path in the same list at rowsNow(). The result has three forms: a
 * verdict, "undecided" for a listed project without a decision in force, and an empty optional for
 * a path that is not listed.
 */
#include "Tavrin/Steering/VerdictMark.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Mark = std::optional<VerdictMark>;
using Verdict = PortfolioDecision::Verdict;

// The mark a project's row carries, found by the project's path.
class VerdictMarkTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ofPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Mark>("mark");
        QTest::newRow("continued") << QStringLiteral("/work/projects/kept") << Mark(VerdictMark::of(Verdict::Weiter));
        QTest::newRow("merged") << QStringLiteral("/work/projects/merged") << Mark(VerdictMark::of(Verdict::Merge));
        QTest::newRow("no decision") << QStringLiteral("/work/projects/open") << Mark(VerdictMark::undecided());
        QTest::newRow("park past its review") << QStringLiteral("/work/projects/due") << Mark(VerdictMark::undecided());
        QTest::newRow("due park on a frozen project counts")
            << QStringLiteral("/work/projects/frozen") << Mark(VerdictMark::of(Verdict::Park));
        // Both rows share the path, the first decided Stop and the second undecided, so taking the
        // last match would give "undecided" instead.
        QTest::newRow("same path twice: the first row")
            << QStringLiteral("/work/projects/twice") << Mark(VerdictMark::of(Verdict::Stopp));
        QTest::newRow("not on the steering list") << QStringLiteral("/work/projects/elsewhere") << Mark();
        // Paths are compared exactly: neither a trailing slash nor a different letter case finds
        // the row "kept".
        QTest::newRow("trailing slash") << QStringLiteral("/work/projects/kept/") << Mark();
        QTest::newRow("letter case") << QStringLiteral("/work/projects/Kept") << Mark();
    }

    void ofPath()
    {
        QFETCH(QString, path);
        using test::decision;
        using test::Row;
        const std::vector<SteeringItem> items{
            Row(QStringLiteral("kept")).decided(decision(Verdict::Weiter)),
            Row(QStringLiteral("merged")).decided(decision(Verdict::Merge)),
            Row(QStringLiteral("open")),
            Row(QStringLiteral("due")).dueParked(),
            Row(QStringLiteral("frozen")).dueParked().frozen(),
            Row(QStringLiteral("twice")).decided(decision(Verdict::Stopp)),
            Row(QStringLiteral("twice")),
        };
        // QTEST fetches the "mark" column itself, using the type of the result, so that column has
        // to stay the same optional type that ofPath() returns.
        QTEST(VerdictMark::ofPath(items, path, test::rowsNow()), "mark");
    }
};

TAVRIN_TEST(VerdictMarkTest)
#include "VerdictMarkTest.moc"
