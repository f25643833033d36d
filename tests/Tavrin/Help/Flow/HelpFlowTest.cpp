#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/HelpContent.h"
#include "common/PlatformText.h"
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

// The page each feature of This Computer's list is on: the list holds many pages, and the one
// it opens with (memory) is none of these.
const QMap<QString, QString> macPages{
    {u"speicher-karte"_qs, u"volumePage"_qs},      {u"empfohlene-bereinigung"_qs, u"advicePage"_qs},
    {u"entwickler-platz"_qs, u"freePickPage"_qs},  {u"freigeben"_qs, u"freeQueuePage"_qs},
    {u"build-reste"_qs, u"freePickPage"_qs},       {u"freigaben"_qs, u"freigabenPage"_qs},
    {u"agenten-rechte"_qs, u"agentRightsPage"_qs}, {u"autostart"_qs, u"autostartPage"_qs},
    {u"last-hinweis"_qs, u"macPage"_qs},
};

// Where a feature's place puts the window: the list and the selection the snapshot then names.
struct Landing {
    std::optional<QString> list;
    std::optional<QString> selection;
};

Landing landingOf(const PelorRegister::Location& location)
{
    const QMap<QString, QString> params = location.params.value_or(QMap<QString, QString>());
    if (location.route == u"settings"_qs)
        return {u"einstellungen"_qs, u"settings:"_qs + params.value(u"section"_qs)};
    return {params.contains(u"list"_qs) ? std::optional(params.value(u"list"_qs)) : std::nullopt,
            params.contains(u"select"_qs) ? std::optional(params.value(u"select"_qs)) : std::nullopt};
}

// What is wrong with the window after "Show Me" of `feature`; empty when it shows the feature.
QString wrongLanding(RunningApp& app, const PelorRegister::Feature& feature)
{
    const Landing landing = landingOf(feature.location);
    if (landing.selection && !app.waitForState(u"main.selection"_qs, test::valueIs(*landing.selection), 10000))
        return u"selection "_qs + app.lastState(u"main.selection"_qs) + u", not "_qs + *landing.selection;
    if (landing.list && !app.waitForState(u"main.list"_qs, test::valueIs(*landing.list), 10000))
        return u"list "_qs + app.lastState(u"main.list"_qs) + u", not "_qs + *landing.list;
    if (macPages.contains(feature.id)
        && !app.waitForNode(
            [page = macPages.value(feature.id)](const UITopologyNode& node) { return node.accessibilityID == page; }))
        return u"not on its page "_qs + macPages.value(feature.id) + u" but on "_qs
            + app.lastState(u"main.selection"_qs);
    // A place that names a page shows it; one that names a list alone shows the list.
    if (landing.selection && test::shows(app, test::labelled(u"text"_qs, u"Nothing selected"_qs)))
        return u"an empty page at "_qs + app.lastState(u"main.selection"_qs);
    return {};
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

        // "Show Me" on the first row takes the window to its place: its page (agent permissions)
        // counts, and the help itself counted already.
        const auto showMe = app.waitForNode(test::labelled(u"button"_qs, u"Show Me"_qs));
        QVERIFY(showMe);
        QVERIFY(app.click(*showMe));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"sec:agenten"_qs)));
        QCOMPARE(app.lastState(u"main.list"_qs), u"mac"_qs);
        QVERIFY(app.waitForState(u"pelor.discovered"_qs, test::valueIs(u"2"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"help-show-me"_qs, test::named(u"title"_qs, u"Agent Permissions"_qs)).isNull(),
                 qPrintable(m_flow->error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:hilfe"_qs}}).success);
        // Back on Decide Today's list, whose two features count too.
        QVERIFY(app.waitForState(u"pelor.discovered"_qs, test::valueIs(u"4"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(visibleLabels(app, firstNew), firstNew.mid(1, 4), 10000);
        QVERIFY2(!m_flow->screenshotOf(u"help-compass-after-visit"_qs, compass).isNull(), qPrintable(m_flow->error()));

        QVERIFY(
            app.navigate(u"main"_qs,
                         {{u"list"_qs, u"heute"_qs}, {u"select"_qs, u"tool:hilfe"_qs}, {u"pelor"_qs, u"Seekarte"_qs}})
                .success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"4 of 47 features discovered"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"help-chart"_qs, test::named(u"chartCount"_qs, u"4 of 47 features discovered"_qs))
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

    // Every feature of the register, found by its name in the compass: its "Show Me" takes the
    // window to the place the register names, and that place shows the feature's own page.
    void everyShowMeLandsOnItsOwnFeature()
    {
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const PelorLibrary library(HelpContent::registerText(), HelpContent::releaseTexts());
        QVERIFY(qsizetype(library.features().size()) > macPages.size());
        QStringList wrong;
        for (const PelorRegister::Feature& feature : library.features()) {
            const NavigationResult opened = app.navigate(u"main"_qs,
                                                         {{u"list"_qs, u"heute"_qs},
                                                          {u"select"_qs, u"tool:hilfe"_qs},
                                                          {u"pelor"_qs, u"kompass"_qs},
                                                          {u"q"_qs, feature.name}});
            QVERIFY2(opened.success, qPrintable(opened.message));
            const auto row = test::named(u"featureRow"_qs, PlatformText::shown(feature.name));
            const auto showMe = app.waitForChild(row, test::labelled(u"button"_qs, u"Show Me"_qs));
            if (!showMe) {
                wrong << feature.id + u": the compass does not offer it for its name: "_qs
                        + app.action(u"pelorSearch"_qs, {{u"q"_qs, feature.name}}).message;
                continue;
            }
            QVERIFY(app.click(*showMe));
            const QString why = wrongLanding(app, feature);
            if (!why.isEmpty())
                wrong << feature.id + u": "_qs + why;
            else if (feature.id == u"speicher-karte"_qs)
                QVERIFY2(!m_flow
                              ->screenshotOf(
                                  u"help-show-me-disk-map"_qs,
                                  [](const UITopologyNode& node) { return node.accessibilityID == u"volumePage"_qs; })
                              .isNull(),
                         qPrintable(m_flow->error()));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

TAVRIN_TEST(HelpFlowTest)
#include "HelpFlowTest.moc"
