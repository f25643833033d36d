#include "Tavrin/Brain/Views/BrainPage.h"
#include "Tavrin/Brain/BrainStore.h"
#include "Tavrin/Brain/Views/BrainMap.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

FolderCache cachedProject(const QString& name, QStringList tags)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = u"/work/"_qs + name;
    row.data = WibbeltData{};
    ReEntryReport report;
    report.capabilities = std::vector<Capability>{{name + u" core"_qs, {}, {tags.begin(), tags.end()}}};
    row.data->report = report;
    return row;
}

// The fixture portfolio: three projects sharing technologies, two on their own.
std::vector<FolderCache> portfolio()
{
    return {cachedProject(u"ledger"_qs, {u"sqlite"_qs, u"qt"_qs}), cachedProject(u"courier"_qs, {u"qt"_qs}),
            cachedProject(u"pixel"_qs, {u"sqlite"_qs}), cachedProject(u"lonely"_qs, {}),
            cachedProject(u"shelf"_qs, {u"docker"_qs})};
}

} // namespace

class BrainPageTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapSelectionAndSearch()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setCachedFolders(portfolio());
        BrainStore brain(store);
        BrainPage page(brain);
        page.resize(1000, 720);
        page.show(); // builds the brain
        QTRY_VERIFY(!brain.building() && !brain.graph().nodes.empty());
        QCOMPARE(brain.graph().nodes.size(), size_t(7)); // five projects, qt and sqlite
        auto* status = page.findChild<QLabel*>(u"brainStatus"_qs);
        QCOMPARE(status->text(), u"7 nodes · 4 links"_qs);

        auto* map = page.findChild<BrainMap*>();
        QVERIFY(map);
        const QImage shot = page.grab().toImage();
        const QString folder = qEnvironmentVariable("TAVRIN_BUILD_DIR") + u"/screenshots"_qs;
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + u"/brain-page.png"_qs));
        // The legend's project dot and a node's fill stand in their colours.
        const QPoint legend = map->mapTo(&page, QPoint(14, 18));
        QCOMPARE(shot.pixelColor(legend), BrainMap::kindColor(BrainGraph::NodeKind::Projekt));
        const QPointF qt = *map->pointOf(u"t:qt"_qs);
        QCOMPARE(shot.pixelColor(map->mapTo(&page, qt.toPoint())), BrainMap::kindColor(BrainGraph::NodeKind::Technik));

        // A click on a dot selects it.
        const QPointF ledger = *map->pointOf(u"p:/work/ledger"_qs);
        QTest::mouseClick(map, Qt::LeftButton, {}, ledger.toPoint());
        QCOMPARE(map->selected(), std::optional(u"p:/work/ledger"_qs));
        auto* selection = page.findChild<QLabel*>(u"brainSelection"_qs);
        QCOMPARE(selection->text(), u"ledger · Projekt · 2 links"_qs);
        // A click on empty space clears it.
        QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(2, map->height() - 2));
        QVERIFY(!map->selected());

        // A search selects the first node whose title holds the text.
        page.findChild<QLineEdit*>(u"brainSearch"_qs)->setText(u"SQL"_qs);
        QCOMPARE(map->selected(), std::optional(u"t:sqlite"_qs));
        QCOMPARE(selection->text(), u"sqlite · Technik · 2 links"_qs);
    }
};

TAVRIN_TEST(BrainPageTest)
#include "BrainPageTest.moc"
