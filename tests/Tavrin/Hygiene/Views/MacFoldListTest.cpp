#include "Tavrin/Hygiene/Views/MacFoldList.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/MacAreaStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVariantAnimation>
#include <QtTest>

using namespace tavrin;

namespace {

// Five areas whose rows are labels; the storage area has no first key until a volume is read,
// the machines only show with a fleet report.
struct FoldRig {
    test::StoreFixture fixture;
    MacAreaStore& areas = fixture.store().attachOnce<MacAreaStore>();
    std::optional<QString> worstVolume;
    bool fleet = true;

    std::unique_ptr<MacFoldList> make()
    {
        std::vector<MacFoldList::Fold> folds;
        for (MacArea area : macArea::all) {
            MacFoldList::Fold fold{area, new QLabel(u"rows of "_qs + macArea::raw(area)),
                                   [] { return MacAreaStatus::load(MacLevel::Knapp, false); }};
            if (area == MacArea::load)
                fold.firstKey = [] { return std::optional(u"mac:memory"_qs); };
            if (area == MacArea::limits)
                fold.firstKey = [] { return std::optional(u"claude:limits"_qs); };
            if (area == MacArea::security)
                fold.firstKey = [] { return std::optional(u"sec:freigaben"_qs); };
            if (area == MacArea::storage)
                fold.firstKey = [this] { return worstVolume; };
            if (area == MacArea::machines)
                fold.shown = [this] { return fleet; };
            folds.push_back(std::move(fold));
        }
        auto list = std::make_unique<MacFoldList>(fixture.store(), areas, std::move(folds));
        list->resize(360, 700);
        return list;
    }
    std::optional<QString> selection() { return fixture.store().state().mainSelection; }
};

RowListView* foldHeader(MacFoldList& list, MacArea area)
{
    return list.findChild<RowListView*>(u"macArea_"_qs + macArea::raw(area));
}

// The areas whose rows show, by raw value.
QStringList openAreas(MacFoldList& list)
{
    QStringList open;
    for (QLabel* label : list.findChildren<QLabel*>())
        if (label->isVisibleTo(&list))
            open << label->text().mid(8);
    return open;
}

void clickHeader(MacFoldList& list, MacArea area)
{
    RowListView* header = foldHeader(list, area);
    QVERIFY(header);
    const QRect row = header->visualRect(header->rows().index(0, 0));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(30, row.height() / 2));
}

} // namespace

// The This Computer list's folding areas: one open at a time, kept in the store, following the
// selection.
class MacFoldListTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Opened with nothing selected: the memory row is selected and the load area opens.
    void firstShowingSelectsMemory()
    {
        FoldRig rig;
        std::unique_ptr<MacFoldList> list = rig.make();
        QTRY_COMPARE(openAreas(*list), QStringList());
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QCOMPARE(rig.selection(), std::optional(u"mac:memory"_qs));
        QCOMPARE(rig.areas.openArea(), std::optional(MacArea::load));
        QTRY_COMPARE(openAreas(*list), QStringList{u"load"_qs});
    }

    // With a project selected the page keeps it and the area stays as stored.
    void aProjectSelectionIsKept()
    {
        FoldRig rig;
        const QString project = u"6F1C0E52-8F4B-4C1A-9E59-0B8D3C2A7E11"_qs;
        rig.fixture.store().setMainSelection(project);
        rig.areas.setOpenArea(MacArea::security);
        std::unique_ptr<MacFoldList> list = rig.make();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QCOMPARE(rig.selection(), std::optional(project));
        QTRY_COMPARE(openAreas(*list), QStringList{u"security"_qs});
    }

    void clickingHeaders()
    {
        FoldRig rig;
        std::unique_ptr<MacFoldList> list = rig.make();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // A closed area opens, closes the other and selects its first key.
        clickHeader(*list, MacArea::limits);
        QTRY_COMPARE(openAreas(*list), QStringList{u"limits"_qs});
        QCOMPARE(rig.selection(), std::optional(u"claude:limits"_qs));
        // Its header is not drawn as chosen.
        QCOMPARE(foldHeader(*list, MacArea::limits)->selectedRoute(), std::nullopt);
        // The open one closes every area and keeps the selection.
        clickHeader(*list, MacArea::limits);
        QTRY_COMPARE(openAreas(*list), QStringList());
        QCOMPARE(rig.areas.openArea(), std::nullopt);
        QCOMPARE(rig.selection(), std::optional(u"claude:limits"_qs));
        // Storage without a volume read opens without touching the selection.
        clickHeader(*list, MacArea::storage);
        QTRY_COMPARE(openAreas(*list), QStringList{u"storage"_qs});
        QCOMPARE(rig.selection(), std::optional(u"claude:limits"_qs));
        // With one it selects the volume.
        rig.worstVolume = u"vol:Data"_qs;
        clickHeader(*list, MacArea::security);
        clickHeader(*list, MacArea::storage);
        QCOMPARE(rig.selection(), std::optional(u"vol:Data"_qs));
        // The chevron does what the header does.
        RowListView* load = foldHeader(*list, MacArea::load);
        const QRect chevron = load->actionButtonRect(u"area:load"_qs, u"Open"_qs);
        QVERIFY(!chevron.isEmpty());
        QTest::mouseClick(load->viewport(), Qt::LeftButton, {}, chevron.center());
        QTRY_COMPARE(openAreas(*list), QStringList{u"load"_qs});
        QCOMPARE(rig.selection(), std::optional(u"mac:memory"_qs));
    }

    // An area's rows fold open and closed over an ease-in-out instead of jumping there.
    void areasFoldInAndOut()
    {
        FoldRig rig;
        rig.fixture.store().setMainSelection(u"goal:1"_qs);
        std::unique_ptr<MacFoldList> list = rig.make();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QLabel* rows = nullptr;
        for (QLabel* label : list->findChildren<QLabel*>())
            if (label->text() == u"rows of security"_qs)
                rows = label;
        QVERIFY(rows);
        QWidget* body = rows->parentWidget();
        QVERIFY(!body->isVisible());

        QElapsedTimer clock;
        clock.start();
        clickHeader(*list, MacArea::security);
        const auto* motion = list->findChild<QVariantAnimation*>();
        QVERIFY(motion);
        QCOMPARE(motion->duration(), MacFoldList::foldMillis);
        QCOMPARE(motion->easingCurve().type(), QEasingCurve::InOutQuad);
        QVERIFY(body->isVisible());
        QCOMPARE_LT(body->maximumHeight(), body->sizeHint().height());
        QTRY_COMPARE(body->maximumHeight(), QWIDGETSIZE_MAX);
        QCOMPARE_GE(clock.elapsed(), MacFoldList::foldMillis);
        // Lifting the limit asks the layout again; the rows take their full height once it has run.
        QTRY_COMPARE(body->height(), body->sizeHint().height());

        clock.restart();
        clickHeader(*list, MacArea::security);
        QVERIFY(body->isVisible()); // still folding closed
        QTRY_VERIFY(!body->isVisible());
        QCOMPARE_GE(clock.elapsed(), MacFoldList::foldMillis);
        QCOMPARE(body->maximumHeight(), QWIDGETSIZE_MAX);
    }

    // A selection made elsewhere opens its area, even with every area closed; one of no area
    // leaves the open area alone.
    void theOpenAreaFollowsTheSelection_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("removal queue") << u"free:queue"_qs << QStringList{u"storage"_qs};
        QTest::newRow("advice") << u"advice"_qs << QStringList{u"storage"_qs};
        QTest::newRow("agent permissions") << u"sec:agenten"_qs << QStringList{u"security"_qs};
        QTest::newRow("codex") << u"codex:limits"_qs << QStringList{u"limits"_qs};
        QTest::newRow("a project") << u"6F1C0E52-8F4B-4C1A-9E59-0B8D3C2A7E11"_qs << QStringList();
    }
    void theOpenAreaFollowsTheSelection()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, open);
        FoldRig rig;
        rig.fixture.store().setMainSelection(u"goal:1"_qs);
        std::unique_ptr<MacFoldList> list = rig.make();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QTRY_COMPARE(openAreas(*list), QStringList());
        rig.fixture.store().setMainSelection(route);
        QTRY_COMPARE(openAreas(*list), open);
    }

    // The open area outlives the list: the next one made opens the same.
    void theOpenAreaIsKeptInTheStore()
    {
        FoldRig rig;
        rig.fixture.store().setMainSelection(u"goal:1"_qs);
        {
            std::unique_ptr<MacFoldList> list = rig.make();
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list.get()));
            clickHeader(*list, MacArea::security);
            QCOMPARE(rig.selection(), std::optional(u"sec:freigaben"_qs));
        }
        // A project chosen in between belongs to no area.
        rig.fixture.store().setMainSelection(u"goal:1"_qs);
        std::unique_ptr<MacFoldList> again = rig.make();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QTRY_COMPARE(openAreas(*again), QStringList{u"security"_qs});
        QCOMPARE(rig.selection(), std::optional(u"goal:1"_qs));
    }

    // Without a fleet report there is no "Other Machines" header.
    void machinesOnlyWithAFleet()
    {
        FoldRig rig;
        rig.fleet = false;
        std::unique_ptr<MacFoldList> list = rig.make();
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QVERIFY(!foldHeader(*list, MacArea::machines)->isVisible());
        QVERIFY(foldHeader(*list, MacArea::security)->isVisible());
        rig.fleet = true;
        list->refresh();
        QVERIFY(foldHeader(*list, MacArea::machines)->isVisible());
    }

    void theHeaderRow_data()
    {
        QTest::addColumn<int>("tint"); // -1: none
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("word");
        QTest::newRow("green, closed") << int(MacAreaStatus::Tint::green) << false << u"chevron.right"_qs
                                       << u"green"_qs;
        QTest::newRow("orange, open") << int(MacAreaStatus::Tint::orange) << true << u"chevron.down"_qs << u"orange"_qs;
        QTest::newRow("red") << int(MacAreaStatus::Tint::red) << false << u"chevron.right"_qs << u"red"_qs;
        QTest::newRow("grey machines") << int(MacAreaStatus::Tint::grey) << false << u"chevron.right"_qs << u"grey"_qs;
        QTest::newRow("no colour") << -1 << true << u"chevron.down"_qs << u"grey"_qs;
    }
    void theHeaderRow()
    {
        QFETCH(int, tint);
        QFETCH(bool, open);
        QFETCH(QString, symbol);
        QFETCH(QString, word);
        MacAreaStatus status{tint < 0 ? std::nullopt : std::optional(MacAreaStatus::Tint(tint)), u"Memory ok"_qs,
                             u"calm"_qs};
        const ListRow row = MacFoldList::headerRow(MacArea::load, status, open);
        QCOMPARE(row.title, u"Load"_qs);
        QCOMPARE(row.subtitle, u"Memory ok"_qs);
        QCOMPARE(row.trailing, u"calm"_qs);
        QCOMPARE(row.mark.has_value(), tint >= 0);
        QCOMPARE(row.actions.size(), 1);
        QCOMPARE(row.actions.front().symbol, symbol);
        const QString drawn = row.trailingAlert                 ? u"red"_qs
            : row.trailingTint == ListRow::TrailingTint::green  ? u"green"_qs
            : row.trailingTint == ListRow::TrailingTint::orange ? u"orange"_qs
                                                                : u"grey"_qs;
        QCOMPARE(drawn, word);
        if (tint == int(MacAreaStatus::Tint::red))
            QCOMPARE(*row.mark->statusColor(), Color::systemRed());
    }
};

TAVRIN_TEST(MacFoldListTest)
#include "MacFoldListTest.moc"
