/*
 * Exercises PelorHost as the link between the help's library, the user's progress and the main
 * window. Navigating to a feature marks it discovered and calls the window, and moving through the
 * window marks features in turn once the host follows a store. Hints are drawn from the same
 * progress, so dismissing or discovering a feature takes its hint away. The Host wrapper records
 * the window calls, which lets the tests compare what would have been shown without opening a
 * window.
 */
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/HelpContent.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(std::optional<tavrin::MainList>)

namespace {

// Arguments of one call to the window. An empty Shown stands for a call with neither list nor
// selection, which just raises the window.
struct Shown {
    std::optional<MainList> list;
    std::optional<QString> select;
    bool operator==(const Shown&) const = default;
};

// A host over the embedded register whose window calls are recorded; the settings know the
// general and watched-folders sections.
struct Host {
    explicit Host(const QByteArray& registerText = HelpContent::registerText())
        : host(Defaults(u"test.help.host."_qs + QString::number(++domains)), registerText, HelpContent::releaseTexts())
    {
        // The callback captures this, so a Host has to stay where it was built and must not be
        // copied or moved. Only two section names are known, and any other takes the path for
        // unknown sections.
        host.setPlaces(
            {.show =
                 [this](std::optional<MainList> list, std::optional<QString> select) {
                     shown.push_back({list, select});
                 },
             .isSection = [](const QString& raw) { return raw == u"Allgemein"_qs || raw == u"Überwachte Folder"_qs; }});
    }

    // Needs a readable register and an id it contains, since neither the library nor the result is
    // checked before it is dereferenced.
    PelorHost::Feature feature(const QString& id) const { return *host.library()->feature(id); }

    // Gives each Host its own Defaults domain, so no test starts with what another has discovered
    // or dismissed.
    static inline int domains = 0;
    PelorHost host;
    // Declared after host, yet already built when the constructor's body installs the callback
    // that appends to it.
    std::vector<Shown> shown;
};

// Makes two hint situations hold at once: two servers running, and a disk with 20 of 500 GB free,
// so 96 % used, with 3 GB to reclaim.
HelpSituation::Inputs serversAndTightDisk()
{
    HelpSituation::Inputs inputs;
    Abraeumer::Snapshot running;
    running.servers.resize(2);
    inputs.running = running;
    inputs.disk = PanelStorage{
        PanelLevel::tight, PanelVolume{u"disk"_qs, 20'000'000'000, 500'000'000'000, PanelLevel::tight}, 3'000'000'000};
    return inputs;
}

} // namespace

class PelorHostTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigation_data()
    {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<std::optional<MainList>>("list");
        QTest::addColumn<std::optional<QString>>("select");
        QTest::newRow("watched folders") << u"ueberwachte-ordner"_qs << std::optional(MainList::Einstellungen)
                                         << std::optional(u"settings:Überwachte Folder"_qs);
        QTest::newRow("list and selection")
            << u"steuerung"_qs << std::optional(MainList::Alle) << std::optional(u"table"_qs);
        QTest::newRow("list alone") << u"laeuft-noch"_qs << std::optional(MainList::Laeuft) << std::optional<QString>();
        QTest::newRow("tool raises the window")
            << u"kalibrieren"_qs << std::optional<MainList>() << std::optional<QString>();
    }
    void navigation()
    {
        QFETCH(QString, feature);
        QFETCH(std::optional<MainList>, list);
        QFETCH(std::optional<QString>, select);
        test::StoreFixture fixture;
        Host host;
        host.host.navigate(host.feature(feature), fixture.store());
        // navigate() marks the feature itself; no visit reported by the window is needed.
        QVERIFY(host.host.progress().isDiscovered(feature));
        QCOMPARE(host.shown.size(), size_t(1));
        QVERIFY(host.shown.front() == (Shown{list, select}));
    }

    void aToolIsSelectedInTheStore()
    {
        test::StoreFixture fixture;
        Host host;
        host.host.navigate(host.feature(u"rovivo-chat"_qs), fixture.store());
        // A tool's page is chosen through the store, so the window gets an empty call that only
        // raises it. The selection is tool:chat, not the feature's id.
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"tool:chat"_qs));
        QVERIFY(host.shown.front() == (Shown{}));
    }

    void anUnknownSectionOpensTheGeneralOne_data()
    {
        // One JSON column stands for three states of the feature's params: null for none at all,
        // an empty object for an empty map, and an object with a section for a map holding it.
        QTest::addColumn<QJsonValue>("params");
        QTest::newRow("no section") << QJsonValue(QJsonObject{});
        QTest::newRow("no params") << QJsonValue();
        QTest::newRow("unknown section") << QJsonValue(QJsonObject{{u"section"_qs, u"Nowhere"_qs}});
    }
    void anUnknownSectionOpensTheGeneralOne()
    {
        QFETCH(QJsonValue, params);
        test::StoreFixture fixture;
        Host host;
        PelorHost::Feature feature = host.feature(u"shortcut"_qs);
        // For the unknown section the map starts empty here and gets Nowhere in the next step. The
        // params from the register are replaced in each row, so its own section can't leak in.
        feature.location.params = params.isObject() ? std::optional(QMap<QString, QString>()) : std::nullopt;
        if (params.isObject() && params.toObject().contains(u"section"_qs))
            feature.location.params->insert(u"section"_qs, params[u"section"_qs].toString());
        host.host.navigate(feature, fixture.store());
        QVERIFY(host.shown.front() == (Shown{MainList::Einstellungen, u"settings:Allgemein"_qs}));
    }

    void places_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<QStringList>("params");
        QTest::newRow("tool") << MainList::Heute << std::optional(u"tool:calibrate"_qs)
                              << QStringList{u"select=tool:calibrate"_qs};
        // A known tool stands alone and drops the list. An unknown one is treated as an ordinary
        // selection and keeps list=heute beside it.
        QTest::newRow("no such tool") << MainList::Heute << std::optional(u"tool:nothing"_qs)
                                      << QStringList{u"list=heute"_qs, u"select=tool:nothing"_qs};
        QTest::newRow("list alone") << MainList::Mac << std::optional<QString>() << QStringList{u"list=mac"_qs};
    }
    void places()
    {
        QFETCH(MainList, list);
        QFETCH(std::optional<QString>, selection);
        QFETCH(QStringList, params);
        QStringList pairs;
        const QMap<QString, QString> place = PelorHost::place(list, selection);
        // QMap iterates in key order, so list comes before select in the expected pairs.
        for (auto it = place.begin(); it != place.end(); ++it)
            pairs << it.key() + u'=' + it.value();
        QCOMPARE(pairs, params);
    }

    void movingThroughTheWindowDiscovers()
    {
        test::StoreFixture fixture;
        Host host;
        // Has to come before the store changes, which the host only hears about once it follows
        // the store.
        host.host.follow(fixture.store());
        fixture.store().set(&StoreState::mainList, MainList::Mac);
        fixture.store().setMainSelection(u"vol:Data"_qs);
        QCOMPARE(host.host.progress().discovered(), QSet<QString>{u"speicher-karte"_qs});
        fixture.store().setMainSelection(u"claude:limits"_qs);
        // Progress only adds up: leaving the volume's page keeps speicher-karte, and the limits
        // page adds two more. The help tool then makes four.
        QCOMPARE(host.host.progress().discovered(),
                 (QSet<QString>{u"speicher-karte"_qs, u"limits"_qs, u"sichern-und-anhalten"_qs}));
        fixture.store().setMainSelection(u"tool:hilfe"_qs);
        QVERIFY(host.host.progress().isDiscovered(u"hilfe"_qs));
        QCOMPARE(host.host.progress().discovered().size(), 4);
    }

    void hintsFollowTheRegistersOrder()
    {
        Host host;
        const auto first = host.host.currentHint(serversAndTightDisk());
        QVERIFY(first);
        QCOMPARE(first->feature.id, u"laeuft-noch"_qs);
        QCOMPARE(first->text, u"Dev servers still running: 2"_qs);
        QCOMPARE(first->action, u"Show"_qs);
        // Dismissing hides the hint without discovering the feature, and the next one in register
        // order moves up.
        host.host.progress().dismissHint(u"laeuft-noch"_qs);
        const auto second = host.host.currentHint(serversAndTightDisk());
        QVERIFY(second);
        QCOMPARE(second->text, u"Disk 96% full · 3 GB can be freed up in dormant projects"_qs);
        host.host.progress().markDiscovered(u"speicher-karte"_qs);
        // Discovery silences a hint just as dismissal does. The third hint, limit.high, has no
        // limits in these inputs, so nothing is left.
        QVERIFY(!host.host.currentHint(serversAndTightDisk()));
    }

    void startNotifiesOnlyOnChange()
    {
        Host host;
        QSignalSpy changed(&host.host, &PelorHost::startChanged);
        host.host.setStartQuery(u"limit"_qs);
        host.host.setStartQuery(u"limit"_qs);
        host.host.setStartTab(PelorHelpTab::kompass);
        host.host.setStartTab(PelorHelpTab::logbuch);
        // Two signals from four calls: the repeated query and kompass, which is already the start
        // tab, change nothing.
        QCOMPARE(changed.count(), 2);
    }

    void unreadableRegisterLeavesNoHelp()
    {
        // Created before the host so that it is listening when the register is read and the
        // message is logged.
        test::CapturedMessages log;
        test::StoreFixture fixture;
        // Well-formed JSON, but not a register the host accepts, so library() stays null.
        Host host(QByteArray("{\"schema_version\": \"0\"}"));
        QVERIFY(!host.host.library());
        QVERIFY(log.atInfoOrAbove(u"Pelor: register not readable ("_qs));
        host.host.visited(MainList::Mac, std::nullopt);
        QVERIFY(host.host.progress().discovered().isEmpty());
        QVERIFY(!host.host.currentHint(serversAndTightDisk()));
        // Built by hand because Host::feature() needs a library. navigate() works from the
        // feature's own route and params, so it still marks the id and turns list=laeuft into
        // MainList::Laeuft.
        PelorHost::Feature feature;
        feature.id = u"laeuft-noch"_qs;
        feature.location.route = u"main"_qs;
        feature.location.params = QMap<QString, QString>{{u"list"_qs, u"laeuft"_qs}};
        host.host.navigate(feature, fixture.store());
        QVERIFY(host.host.progress().isDiscovered(u"laeuft-noch"_qs));
        QVERIFY(host.shown.front() == (Shown{MainList::Laeuft, std::nullopt}));
    }
};

TAVRIN_TEST(PelorHostTest)
#include "PelorHostTest.moc"
