#include "Tavrin/Records/ProjectScanner.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QMap<QString, QString> knowledgePage{{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:portfolio"_qs}};

test::NodeMatch withId(const QString& id)
{
    return [id](const UITopologyNode& node) { return node.accessibilityID.value_or(QString()) == id; };
}

test::NodeMatch showing(const QString& part)
{
    return [part](const UITopologyNode& node) { return node.label.value_or(QString()).contains(part); };
}

// A rated project's record whose report names one capability with these tags.
QByteArray recordWith(const QString& path, const QString& capability, const QStringList& tags)
{
    const QJsonObject found{{"name", capability},
                            {"detail", QString(u"How "_qs + capability + u" is done"_qs)},
                            {"tags", QJsonArray::fromStringList(tags)}};
    return QJsonDocument(QJsonObject{{"wibbelt_version", 1},
                                     {"project_path", path},
                                     {"git", QJsonObject{{"is_repo", true}, {"has_uncommitted_changes", false}}},
                                     {"scoring", QJsonObject{{"overall_gem_score", 70}}},
                                     {"report", QJsonObject{{"capabilities", QJsonArray{found}}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The knowledge page on a fresh portfolio, in the real program with the fake Claude Code: a
// rating of the projects runs as the store's scan and shows on the page, which holds its own
// scan back meanwhile; then "Scan Knowledge" scans every project and the window's status line
// says how it went, also on this full-width page.
class KnowledgeFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aKnowledgeScanOnAFreshPortfolioShowsItsProgressAndItsOutcome()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"borealis"_qs};
        RunningApp& app = m_flow->prepare(options);
        // The rating takes its time, as a real agent does: long enough to see it run.
        test::writeFile(app.claudeScript() + u"/default.sleep"_qs, "6");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, knowledgePage).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"No Portfolio Knowledge Yet"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"0 capabilities"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"knowledge-flow-empty"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // While the store rates the projects, the page shows that scan and holds its own back.
        QVERIFY(app.action(u"triage"_qs).success);
        QVERIFY2(app.waitForState(u"scanning"_qs, test::valueIs(u"true"_qs)), qPrintable(app.lastState(u"status"_qs)));
        const auto busy = app.waitForNode([](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            return node.accessibilityID == u"knowledgeScanStatus"_qs
                && (label == u"scanning…"_qs || label == u"atlas"_qs || label == u"borealis"_qs);
        });
        QVERIFY(busy);
        const auto held = app.waitForNode(withId(u"knowledgeScan"_qs));
        QVERIFY(held);
        QVERIFY(!held->enabled);

        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs), 60000));
        QVERIFY(app.clickUntil(
            [](const UITopologyNode& node) { return node.accessibilityID == u"knowledgeScan"_qs && node.enabled; },
            [&app] { return app.waitForState(u"status"_qs, test::valueHas(u"Knowledge scan done: 2/2"_qs), 5000); }));
        // The outcome on the page itself: the status line below it, saying that the answers named
        // nothing, the count above, and the placeholder, which no longer offers a first scan.
        QVERIFY(app.waitForNode(showing(u"Knowledge scan done: 2/2 · no capabilities found"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"0 capabilities"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"No Capabilities Found"_qs)));
        QVERIFY(app.waitForNode(showing(u"The last scan found no capabilities ("_qs)));
        QVERIFY(std::ranges::none_of(app.topology(), [](const UITopologyNode& node) {
            return node.visible && node.label == u"No Portfolio Knowledge Yet"_qs;
        }));
        if (const QString failed = m_flow->picturesAtBothSizes(u"knowledge-flow-scanned"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // Nothing changed since: the next scan says so.
        QVERIFY(app.clickUntil(
            [](const UITopologyNode& node) { return node.accessibilityID == u"knowledgeScan"_qs && node.enabled; },
            [&app] { return app.waitForState(u"status"_qs, test::valueHas(u"nothing to scan"_qs), 5000); }));
        QVERIFY(app.waitForNode(showing(u"Knowledge up to date — nothing to scan"_qs)));
    }

    // Recorded capabilities: the map with its legend, a tile's detail with the rows' buttons.
    void recordedCapabilitiesShowAsAMapAndATagsDetail()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"borealis"_qs};
        RunningApp& app = m_flow->prepare(options);
        test::writeFile(ProjectScanner::recordPath(app.projectPath(u"atlas"_qs)),
                        recordWith(app.projectPath(u"atlas"_qs), u"Structured logging"_qs, {u"logging"_qs, u"ci"_qs}));
        test::writeFile(ProjectScanner::recordPath(app.projectPath(u"borealis"_qs)),
                        recordWith(app.projectPath(u"borealis"_qs), u"Release lane"_qs, {u"logging"_qs}));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, knowledgePage).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Top 2 of 2 tags · 2 capabilities · 2 projects"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Size = number of capabilities"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Ask Your Portfolio"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"knowledge-flow-map"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // The largest tile, "logging", lies where the map begins.
        const auto map = app.waitForNode([](const UITopologyNode& node) {
            return node.metadata.value(u"class"_qs).endsWith(u"CapabilityHeatmap"_qs) && node.visible;
        });
        QVERIFY(map);
        UITopologyNode corner = *map;
        corner.metadata[u"w"_qs] = u"40"_qs;
        corner.metadata[u"h"_qs] = u"40"_qs;
        QVERIFY(app.click(corner));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"🏷 logging"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"2 capabilities · 2 projects"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"knowledge-flow-tag"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
    }
};

TAVRIN_TEST(KnowledgeFlowTest)

#include "KnowledgeFlowTest.moc"
