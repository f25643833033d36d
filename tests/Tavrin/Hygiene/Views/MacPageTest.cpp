/*
 * Builds the page over a store whose measurement gives fixed figures, then reads its labels and
 * process rows back as plain text. The first test keeps one processor page alive across a
 * measurement, so it covers the page updating itself. The second measures first and builds two
 * memory pages afterwards, which covers a page that finds its figures already there.
 */
#include "Tavrin/Hygiene/Views/MacPage.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/Views/ProcessRow.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;

namespace {

const QString mpPausing = u"The Rovivo Service pauses its AI runs until enough is free again. Shutting down booted "
                          "simulators usually helps fastest."_qs;

QStringList mpTexts(const QWidget& page)
{
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A store whose measurement gives one group a session started, the memory as set.
struct MpPage {
    test::StoreFixture fixture;
    LoadStore* load = nullptr;

    MpPage()
    {
        // The peers are filled in completely before attach, because that is where the store is
        // handed them.
        LoadPeers peers;
        peers.snapshot = [](const std::vector<SessionWatch::Project>&, const QStringList&, int, const QDateTime&,
                            std::stop_token) {
            LoadWatch::Group node{.name = u"node"_qs, .count = 2, .cpu = 120, .rss = 300'000'000, .pids = {7, 8}};
            node.underSession = true;
            // The 0.5 here is the processor share, shown as "50% of all cores busy". The same
            // group stands in both lists, yet the processor view must show one row.
            return LoadWatch::Snapshot{QDateTime::currentDateTimeUtc(), 0.5, {node}, {node}};
        };
        peers.cores = 4;
        load = &fixture.store().attach<LoadStore>(peers);
    }
    MacPage* page(bool memory, bool underLoad)
    {
        // The caller owns the page, which works on this object's store: declare the MpPage before
        // the pointer to the page, so the page is destroyed first. The second function's 0.5 is
        // the memory share, shown as "50% used".
        return new MacPage(fixture.store(), *load, memory,
                           {[underLoad] {
                                // Captured by value, since the page may ask again after this
                                // method has returned.
                                return MacRows::LoadInputs{MacLevel::Knapp, underLoad, false};
                            },
                            [] { return std::optional(0.5); }});
    }
};

} // namespace

class MacPageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void beforeAndAfterTheMeasurement()
    {
        MpPage store;
        std::unique_ptr<MacPage> cpu(store.page(false, true));
        QStringList texts = mpTexts(*cpu);
        QVERIFY(texts.contains(u"not measured yet"_qs));
        QVERIFY(texts.contains(u"Nothing unusual."_qs));
        QVERIFY(!texts.join(u'|').contains(u"of all cores busy"_qs));
        QVERIFY(cpu->findChildren<ProcessRow*>().isEmpty());
        QCoro::waitFor(store.load->takeLoadSnapshot());
        texts = mpTexts(*cpu);
        QVERIFY(texts.contains(u"50% of all cores busy · calm"_qs));
        // The page says what its figure counts.
        QVERIFY(texts.join(u'|').contains(u"share of all cores the system counted busy"_qs));
        QCOMPARE(cpu->findChildren<ProcessRow*>().size(), 1);
        QVERIFY(texts.contains(u"A running session started it, so Tavrin leaves it alone."_qs));
        // The service's pause is a matter of memory: never in the processor view.
        QVERIFY(!texts.contains(mpPausing));
    }

    void memoryViewUnderLoad()
    {
        MpPage store;
        QCoro::waitFor(store.load->takeLoadSnapshot());
        std::unique_ptr<MacPage> memory(store.page(true, true));
        const QStringList texts = mpTexts(*memory);
        QVERIFY(texts.contains(u"50% used · low"_qs));
        QVERIFY(texts.contains(u"Biggest users"_qs));
        QVERIFY(texts.contains(mpPausing));
        // Differs from the page above in underLoad alone, so the pause sentence hangs on that flag
        // and not on the memory figure.
        std::unique_ptr<MacPage> calm(store.page(true, false));
        QVERIFY(!mpTexts(*calm).contains(mpPausing));
    }
};

TAVRIN_TEST(MacPageTest)
#include "MacPageTest.moc"
