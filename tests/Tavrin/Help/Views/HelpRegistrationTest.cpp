/*
 * Registers the help with a fresh MainRegistry and then uses each thing it added as the
 * application would: it builds the page, runs the search action, takes the route step and reads
 * the snapshot keys. Effects are checked on PelorHost::shared(), whose state carries over from one
 * step to the next, so the order of the steps matters.
 */
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/Views/HelpViews.h"
#include "Tavrin/Help/Views/PelorHelpPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;

// The help as one folder: its registration adds the help tool's page, the route main's step,
// its action with its class and its snapshot keys, all over the application's one host.
class HelpRegistrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersEverythingItAdds()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerHelpViews(registry);

        const auto tools = registry.tools().all();
        const auto help = std::find_if(tools.begin(), tools.end(),
                                       [](const auto& t) { return t.first == MainTool::Hilfe; });
        // The iterator is tested first, since the page factory may only be looked at once the tool
        // is found.
        QVERIFY(help != tools.end() && help->second->page);
        // Declared after the registry and the fixture, so the page is destroyed before both.
        std::unique_ptr<QWidget> page(help->second->page());
        QVERIFY(qobject_cast<PelorHelpPage*>(page.get()));

        QCOMPARE(registry.bridge().actions().size(), size_t(1));
        const BridgeAction& search = registry.bridge().actions().at(u"pelorSearch"_qs);
        QCOMPARE(search.actionClass, ActionClass::reads);
        // The action returns a coroutine task; waitFor runs an event loop until it has finished
        // and hands back its result.
        const ActionResult found = QCoro::waitFor(search.run({{u"q"_qs, u"still running"_qs}}));
        QVERIFY(found.success);
        QCOMPARE(found.message.section(u',', 0, 0), u"laeuft-noch"_qs);

        QCOMPARE(registry.bridge().mainRouteSteps().size(), size_t(1));
        registry.bridge().mainRouteSteps().front()({{u"pelor"_qs, u"logbuch"_qs}, {u"q"_qs, u"mail"_qs}});
        QCOMPARE(PelorHost::shared().startTab(), PelorHelpTab::logbuch);
        QCOMPARE(PelorHost::shared().startQuery(), u"mail"_qs);
        // Without parameters the step must reset tab and query, clearing what the call before left
        // in the shared host.
        registry.bridge().mainRouteSteps().front()({});
        QCOMPARE(PelorHost::shared().startTab(), PelorHelpTab::kompass);
        QCOMPARE(PelorHost::shared().startQuery(), QString());

        QMap<QString, QString> snapshot;
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"pelor.features"_qs), u"47"_qs);
        // Only the key's presence is checked, because the shared host's progress isn't tied to a
        // domain made for this test.
        QVERIFY(snapshot.contains(u"pelor.discovered"_qs));
        QCOMPARE(snapshot.value(u"pelor.hint"_qs), u"-"_qs);

        // The host follows this store: a change of list discovers that list's features.
        const qsizetype before = PelorHost::shared().progress().discovered().size();
        fixture.store().set(&StoreState::mainList, MainList::Laeuft);
        QVERIFY(PelorHost::shared().progress().isDiscovered(u"laeuft-noch"_qs));
        // Measured against the earlier count for the same reason. It holds only if laeuft-noch was
        // not yet discovered and the list brings no other feature.
        QCOMPARE(PelorHost::shared().progress().discovered().size(), before + 1);
    }
};

TAVRIN_TEST(HelpRegistrationTest)

#include "HelpRegistrationTest.moc"
