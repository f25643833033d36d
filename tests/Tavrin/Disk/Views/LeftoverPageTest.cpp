#include "Tavrin/Disk/Views/LeftoverPage.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "common/Dates.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

DiskWatch::ProjectSpace leftoverProject(const QString& path, std::vector<DiskWatch::Leftover> leftovers)
{
    return {path, path.section(u'/', -1), u"Park"_qs, 5'000'000'000, std::move(leftovers)};
}

// What the page's labels say; a paragraph is rich text, so it is read as it is told.
QStringList leftoverTexts(const QWidget& page)
{
    QStringList texts;
    for (const KitLabel* label : page.findChildren<KitLabel*>())
        if (label->isVisibleTo(&page))
            texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return texts;
}

} // namespace

// The build leftover page: the project matched by its exact path, the heading's offer while the
// queue holds no open job for it, and the freed state.
class LeftoverPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProjectIsFoundByItsExactPath()
    {
        DiskWatch::Report report;
        report.projects = {leftoverProject(u"/w/shop"_qs, {}), leftoverProject(u"/w/shop/"_qs, {})};
        QCOMPARE(LeftoverPage::projectOf(report, u"/w/shop"_qs)->path, u"/w/shop"_qs);
        QCOMPARE(LeftoverPage::projectOf(report, u"/w/shop/"_qs)->path, u"/w/shop/"_qs);
        QCOMPARE(LeftoverPage::projectOf(report, u"/w/sho"_qs), std::nullopt);
        QCOMPARE(LeftoverPage::projectOf({}, u"/w/shop"_qs), std::nullopt);
    }

    void aLeftoverIsNamedInsideItsProject()
    {
        QCOMPARE(LeftoverPage::inside({u"/w/shop/node_modules"_qs, 1}, u"/w/shop"_qs), u"node_modules"_qs);
        QCOMPARE(LeftoverPage::inside({u"/w/shop/web/.next"_qs, 1}, u"/w/shop"_qs), u"web/.next"_qs);
    }

    // No offer while the job waits or runs; once it ended, whatever its end, the offer is back.
    void theOfferFollowsTheQueue()
    {
        const DiskWatch::ProjectSpace project = leftoverProject(
            u"/w/shop"_qs, {{u"/w/shop/node_modules"_qs, 1'200'000'000}, {u"/w/shop/dist"_qs, 0}});
        FreeQueue queue(&dates::now);
        QCOMPARE(LeftoverPage::freeLabel(project, queue), std::optional(u"Free Up 1.2 GB…"_qs));
        bool go = false;
        queue.setPerform([&go](FreeWork work) -> QCoro::Task<FreeState> {
            while (!go)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return FreeState::done(work.bytes());
        });
        QSignalSpy changed(&queue, &FreeQueue::jobsChanged);
        queue.enqueue({FreeWork::leftovers(project)});
        QCOMPARE(LeftoverPage::freeLabel(project, queue), std::nullopt);
        go = true;
        QTRY_COMPARE(queue.state(project.path)->kind, FreeState::Kind::done);
        QCOMPARE(LeftoverPage::freeLabel(project, queue), std::optional(u"Free Up 1.2 GB…"_qs));
        // Nothing left to measure reads 0 B.
        QCOMPARE(LeftoverPage::freeLabel(leftoverProject(u"/w/blog"_qs, {{u"/w/blog/build"_qs, 0}}), queue),
                 std::optional(u"Free Up 0 B…"_qs));
    }

    // A project the report does not hold: its folder's name and that it is freed, no path line.
    void aProjectNotInTheReportIsFreed()
    {
        test::StoreFixture fixture;
        DevSpaceStore devSpace(fixture.store());
        LeftoverPage page(fixture.store(), devSpace, u"/w/old-shop"_qs);
        const QStringList texts = leftoverTexts(page);
        QVERIFY2(texts.contains(u"old-shop"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"Already freed."_qs));
        QVERIFY(!texts.contains(u"Build leftovers"_qs));
        QVERIFY(!texts.contains(u"/w/old-shop"_qs));
    }
};

TAVRIN_TEST(LeftoverPageTest)
#include "LeftoverPageTest.moc"
