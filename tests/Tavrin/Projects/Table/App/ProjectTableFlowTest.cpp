#include "Tavrin/Projects/TableColumn.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QtTest>

#include <map>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The project table's cells shown now, as the topology lists them.
bool tableCell(const UITopologyNode& node)
{
    return node.kind == u"item"_qs && node.parentNodeID.value_or(QString()).endsWith(u"/projectTable#0"_qs);
}

// The names in the "Project" column, top to bottom.
QStringList shownProjects(RunningApp& app)
{
    std::map<int, QString> byRow;
    for (const UITopologyNode& node : app.topology())
        if (tableCell(node) && node.metadata.value(u"column"_qs) == u"1"_qs)
            byRow[node.metadata.value(u"row"_qs).toInt()] = node.metadata.value(u"text"_qs);
    QStringList names;
    for (const auto& [row, name] : byRow)
        names << name;
    return names;
}

bool waitForProjects(RunningApp& app, const QStringList& expected, QStringList& last)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        last = shownProjects(app);
        if (last == expected)
            return true;
        QTest::qWait(200);
    }
    return false;
}

// The table's column header.
bool tableHeader(const UITopologyNode& node)
{
    return node.metadata.value(u"class"_qs) == u"QHeaderView"_qs
        && node.parentNodeID.value_or(QString()).endsWith(u"/projectTable#0"_qs);
}

// The header narrowed to the section of "Project", as the columns stand at first.
UITopologyNode nameSection(UITopologyNode header)
{
    const int select = TableColumns::info(TableColumn::Select).width;
    header.metadata[u"x"_qs] = QString::number(header.metadata.value(u"x"_qs).toInt() + select);
    header.metadata[u"w"_qs] = QString::number(TableColumns::info(TableColumn::Name).width);
    return header;
}

} // namespace

// The project table in the real program on a virtual display, driven through the automation
// bridge and the mouse and keyboard: a click on a column header, a typed search and a slice
// opened from outside each leave the expected rows, and Select with Deep Analysis (3) analyses
// the visible projects.
class ProjectTableFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void searchSortAndSlice()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // the decision below changes stored data
        options.repositories = {u"atlas"_qs, u"beacon"_qs, u"comet-shop"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"list"_qs).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, [](const QString& v) { return v == u"table"_qs; }));
        QStringList last;
        QVERIFY2(app.waitForNode(tableCell), "the table shows no cells");

        // Sorted by name: the first click ascending, the second descending.
        const auto header = app.waitForNode(tableHeader);
        QVERIFY2(header, "the table shows no header");
        const UITopologyNode nameHeader = nameSection(*header);
        QVERIFY(app.click(nameHeader));
        QVERIFY2(waitForProjects(app, {u"atlas"_qs, u"beacon"_qs, u"comet-shop"_qs}, last),
                 qPrintable(last.join(u',')));
        QTest::qWait(800); // two quick clicks would be a double-click: the clicks' own timing
        QVERIFY(app.click(nameHeader));
        QVERIFY2(waitForProjects(app, {u"comet-shop"_qs, u"beacon"_qs, u"atlas"_qs}, last),
                 qPrintable(last.join(u',')));

        // Select ticks the visible projects; Deep Analysis (3) analyses them through the fake agent.
        const auto select = app.waitForNode(test::labelled(u"button"_qs, u"Select"_qs));
        QVERIFY2(select, "no Select button");
        QVERIFY(app.click(*select));
        const auto deep = app.waitForNode(test::labelled(u"button"_qs, u"Deep Analysis (3)"_qs));
        QVERIFY2(deep, "no Deep Analysis (3) button");
        QVERIFY(app.click(*deep));
        QVERIFY2(
            app.waitForState(
                u"status"_qs, [](const QString& v) { return v.contains(u"Deep analysis done: 3 projects"_qs); }, 60000),
            qPrintable(app.lastState(u"status"_qs)));
        QVERIFY(app.snapshot().value(u"project.atlas"_qs).contains(u"tier=Tief"_qs));

        // A search typed into the box: one word, found across the hyphen.
        const auto search = app.waitForNode(
            [](const UITopologyNode& node) { return node.id.endsWith(u"/projectSearch#0"_qs); });
        QVERIFY2(search, "no search box");
        QVERIFY(app.click(*search));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"cometshop"_qs}));
        QVERIFY2(waitForProjects(app, {u"comet-shop"_qs}, last), qPrintable(last.join(u',')));
        QVERIFY(!m_flow->screenshot(u"ProjectTable-flow-search"_qs).isNull());

        // A decision, then the decided slice opened from outside: a fresh list with that row alone.
        const ActionResult parked = app.action(u"steeringDecide"_qs,
                                               {{u"project"_qs, u"beacon"_qs}, {u"verdict"_qs, u"park"_qs}});
        QVERIFY2(parked.success, qPrintable(parked.message));
        QVERIFY(
            app.waitForState(u"steering.beacon"_qs, [](const QString& v) { return v.contains(u"decision=park"_qs); }));
        QVERIFY(app.navigate(u"steuerung"_qs, {{u"filter"_qs, u"entschieden"_qs}}).success);
        QVERIFY2(waitForProjects(app, {u"beacon"_qs}, last), qPrintable(last.join(u',')));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ProjectTableFlowTest)
#include "ProjectTableFlowTest.moc"
