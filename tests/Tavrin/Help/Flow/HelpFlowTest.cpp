#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The visible rows' titles of the compass: the feature names its topology lists, top to bottom.
QStringList visibleLabels(RunningApp& app, const QStringList& among)
{
    QStringList found;
    for (const UITopologyNode& node : app.topology()) {
        const QString label = node.label.value_or(QString());
        if (node.visible && among.contains(label) && !found.contains(label))
            found << label;
    }
    return found;
}

const QStringList firstNew{u"Agent Permissions"_qs, u"Autostart"_qs, u"Cloudflare"_qs, u"Folders Without Git"_qs,
                           u"Mail"_qs};

} // namespace

class HelpFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    // On a fresh HOME the compass offers four features not discovered yet; visiting the place of
    // one of them (through its "Show Me") counts it discovered, and the compass moves the next
    // one up.
    void theCompassOffersWhatIsStillToDiscover()
    {
        QVERIFY2(m_flow->start(QStringList{}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QCOMPARE(app.lastState(u"pelor.features"_qs), u"47"_qs);
        QCOMPARE(app.lastState(u"pelor.discovered"_qs), u"0"_qs);
        QCOMPARE(app.lastState(u"pelor.hint"_qs), u"-"_qs);

        const NavigationResult opened = app.navigate(
            u"main"_qs, {{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:hilfe"_qs}, {u"pelor"_qs, u"kompass"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Ask in your own words. Not discovered yet:"_qs)));
        // The help's own place is visited by opening it.
        QVERIFY(app.waitForState(u"pelor.discovered"_qs, test::valueIs(u"1"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(visibleLabels(app, firstNew), firstNew.mid(0, 4), 10000);
        const auto compass = test::named(u"compassLine"_qs, u"Ask in your own words. Not discovered yet:"_qs);
        QVERIFY2(!m_flow->screenshotOf(u"help-compass"_qs, compass).isNull(), qPrintable(m_flow->error()));

        // "Show Me" on the first row takes the window to its place: the list's own feature (the
        // disk map) and the page's (agent permissions) count.
        const auto showMe = app.waitForNode(test::labelled(u"button"_qs, u"Show Me"_qs));
        QVERIFY(showMe);
        QVERIFY(app.click(*showMe));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"sec:agenten"_qs)));
        QCOMPARE(app.lastState(u"main.list"_qs), u"mac"_qs);
        QVERIFY(app.waitForState(u"pelor.discovered"_qs, test::valueIs(u"3"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"help-show-me"_qs, test::named(u"title"_qs, u"Agent Permissions"_qs)).isNull(),
                 qPrintable(m_flow->error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:hilfe"_qs}}).success);
        // Back on Decide Today's list, whose two features count too.
        QVERIFY(app.waitForState(u"pelor.discovered"_qs, test::valueIs(u"5"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(visibleLabels(app, firstNew), firstNew.mid(1, 4), 10000);
        QVERIFY2(!m_flow->screenshotOf(u"help-compass-after-visit"_qs, compass).isNull(), qPrintable(m_flow->error()));

        QVERIFY(
            app.navigate(u"main"_qs,
                         {{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:hilfe"_qs}, {u"pelor"_qs, u"Seekarte"_qs}})
                .success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"5 of 47 features discovered"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"help-chart"_qs, test::named(u"chartCount"_qs, u"5 of 47 features discovered"_qs))
                 .isNull(),
            qPrintable(m_flow->error()));
        // The chart lists the features that are built, sending a project to the idea service among them.
        QStringList charted;
        for (const UITopologyNode& node : app.topology())
            charted << node.label.value_or(QString());
        QVERIFY(charted.contains(u"Idea Brain"_qs));
        QVERIFY(charted.contains(u"Send a Project to Mirevo"_qs));

        const ActionResult searched = app.action(u"pelorSearch"_qs, {{u"q"_qs, u"disk full"_qs}});
        QVERIFY2(searched.success, qPrintable(searched.message));
        QCOMPARE(searched.message.section(u',', 0, 0), u"speicher-karte"_qs);
        QCOMPARE(app.action(u"pelorSearch"_qs).message, u"no match"_qs);
    }
};

TAVRIN_TEST(HelpFlowTest)
#include "HelpFlowTest.moc"
