#include "Tavrin/Display/Keypad/N3SteeringRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Rows "A" to "E" at /p/<name>, listed oldest In Progress first.
std::vector<SteeringItem> keypadRows(const QStringList& names)
{
    std::vector<SteeringItem> rows;
    for (const QString& name : names) {
        SteeringItem item;
        item.id = QUuid::createUuid();
        item.name = name;
        item.path = u"/p/"_qs + name;
        rows.push_back(item);
    }
    return rows;
}

} // namespace

// The keypad's focus tile follows the display's focus rule: the Focus list first, free places
// to the projects In Progress (agents at work first) only with automatic filling.
class N3SteeringRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFocusTileFollowsTheDisplaysRule_data()
    {
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("inProgress");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the Focus list leads")
            << QStringList{u"E"_qs} << true << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"E"_qs} << QStringList{}
            << QStringList{u"E"_qs, u"A"_qs, u"B"_qs};
        QTest::newRow("no automatic filling") << QStringList{u"C"_qs} << false << QStringList{u"A"_qs, u"B"_qs, u"C"_qs}
                                              << QStringList{} << QStringList{u"C"_qs};
        QTest::newRow("agents at work first")
            << QStringList{} << true << QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs} << QStringList{u"D"_qs}
            << QStringList{u"D"_qs, u"A"_qs, u"B"_qs};
    }
    void theFocusTileFollowsTheDisplaysRule()
    {
        QFETCH(QStringList, pinned);
        QFETCH(bool, automatic);
        QFETCH(QStringList, inProgress);
        QFETCH(QStringList, active);
        QFETCH(QStringList, shown);
        const std::vector<SteeringItem> progressRows = keypadRows(inProgress);
        // The Focus list holds the same rows as those In Progress, as the store gives them.
        std::vector<SteeringItem> pinnedRows;
        for (const QString& name : pinned)
            for (const SteeringItem& row : progressRows)
                if (row.name == name)
                    pinnedRows.push_back(row);
        QSet<QString> activePaths;
        for (const QString& name : active)
            activePaths.insert(u"/p/"_qs + name);
        QStringList names;
        QList<QUuid> ids;
        for (const N3Facts::Entry& entry : n3SteeringRows::focus(pinnedRows, automatic, progressRows, activePaths)) {
            names << entry.title;
            ids << entry.id;
        }
        QCOMPARE(names, shown);
        // Each key opens its own project.
        for (qsizetype i = 0; i < names.size(); ++i)
            for (const SteeringItem& row : progressRows)
                if (row.name == names[i])
                    QCOMPARE(ids[i], row.id);
    }
};

TAVRIN_TEST(N3SteeringRowsTest)
#include "N3SteeringRowsTest.moc"
