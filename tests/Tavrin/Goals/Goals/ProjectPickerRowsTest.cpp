/*
 * Compares the lines offered for picking a project, field by field and in order, with rows built
 * by small helpers. The goal sheet's lines come from steering items and leave out frozen and
 * already chosen projects. The to-do sheet's lines come from cached folders, start with "No
 * project" and are limited to forty projects. Inputs and expected rows derive their paths from the
 * same name, so both sides have to be changed together.
 */
#include "Tavrin/Goals/ProjectPickerRows.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Gives every item the same verdict and decision date, so "Frost" is missing from the expected
// lines because of its frozen flag alone.
SteeringItem pickerItem(const QString& name, bool frozen = false)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = name;
    // Lower case, so "Atlas" gets /w/atlas; goalLine and the chosen paths in the table must follow
    // the same rule.
    row.path = QStringLiteral("/w/") + name.toLower();
    row.frozen = frozen;
    PortfolioDecision decision;
    decision.verdict = PortfolioDecision::Verdict::Weiter;
    decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
    row.decision = decision;
    return row;
}

ProjectPickerRow goalLine(const QString& name)
{
    const QString path = QStringLiteral("/w/") + name.toLower();
    return {QStringLiteral("project:") + path, name, path, path};
}

// Takes the path from the same helper that supplies the input folders, and leaves the tooltip
// empty, unlike goalLine.
ProjectPickerRow todoLine(const QString& name)
{
    const QString path = test::absentProject(name).path;
    return {QStringLiteral("project:") + path, name, path, {}};
}

// Has no path at all, which is what sets it apart from a project's line.
const ProjectPickerRow noProjectLine{QStringLiteral("none"), QStringLiteral("No project"), std::nullopt, {}};

} // namespace

// Lets a test table hold this type in a column. It must stand outside any namespace and before the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::vector<tavrin::ProjectPickerRow>)

class ProjectPickerRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The goal sheet's lines carry the folder as their tooltip; what is offered is the search's.
    void forGoal_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("query");
        QTest::addColumn<std::vector<ProjectPickerRow>>("expected");
        QTest::newRow("continued, by name")
            << QStringList{} << QString()
            << std::vector{goalLine(QStringLiteral("Atlas")), goalLine(QStringLiteral("beacon"))};
        QTest::newRow("one chosen") << QStringList{QStringLiteral("/w/atlas")} << QString()
                                    << std::vector{goalLine(QStringLiteral("beacon"))};
        QTest::newRow("searched") << QStringList{} << QStringLiteral("BEA")
                                  << std::vector{goalLine(QStringLiteral("beacon"))};
        QTest::newRow("nothing found") << QStringList{} << QStringLiteral("zz") << std::vector<ProjectPickerRow>{};
    }
    void forGoal()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, query);
        QFETCH(std::vector<ProjectPickerRow>, expected);
        // Given out of order, so the expected "Atlas" before "beacon" has to come from sorting.
        const std::vector<SteeringItem> items{pickerItem(QStringLiteral("beacon")), pickerItem(QStringLiteral("Atlas")),
                                              pickerItem(QStringLiteral("Frost"), true)};
        QCOMPARE(projectPickerRows::forGoal(items, chosen, query, QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC)),
                 expected);
    }

    // The to-do sheet's lines begin with the one that clears the project, whatever the search.
    void forTodo_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::vector<ProjectPickerRow>>("expected");
        QTest::newRow("all, by name") << QString()
                                      << std::vector{noProjectLine, todoLine(QStringLiteral("Atlas")),
                                                     todoLine(QStringLiteral("beta"))};
        // The search ignores case: "BE" finds "beta". The first line stays although it does not
        // match.
        QTest::newRow("searched") << QStringLiteral("BE")
                                  << std::vector{noProjectLine, todoLine(QStringLiteral("beta"))};
        QTest::newRow("nothing found") << QStringLiteral("zz") << std::vector{noProjectLine};
    }
    void forTodo()
    {
        QFETCH(QString, search);
        QFETCH(std::vector<ProjectPickerRow>, expected);
        QCOMPARE(
            projectPickerRows::forTodo(
                {test::absentProject(QStringLiteral("beta")), test::absentProject(QStringLiteral("Atlas"))}, search),
            expected);
    }

    // Only the line of a project past the to-do sheet's limit is left out, never "No project".
    void theTodoLimitLeavesNoProjectFirst()
    {
        std::vector<FolderCache> folders;
        // Two digits with a leading zero, p00 to p49, make the order by name the same as the order
        // by number.
        for (int at = 0; at < 50; ++at)
            folders.push_back(test::absentProject(QStringLiteral("p%1").arg(at, 2, 10, QLatin1Char('0'))));
        const std::vector<ProjectPickerRow> rows = projectPickerRows::forTodo(folders, QString());
        // 41 is the "No project" line plus forty projects, p00 to p39, so the limit does not count
        // the first line.
        QCOMPARE(qsizetype(rows.size()), 41);
        QCOMPARE(rows.front(), noProjectLine);
        QCOMPARE(rows.back().name, QStringLiteral("p39"));
    }
};

TAVRIN_TEST(ProjectPickerRowsTest)
#include "ProjectPickerRowsTest.moc"
