/*
 * Checks when an ErrorBoundary covers the page it wraps: without a kit, with a kit but no error,
 * and from a first report through retry to the next report. The kit is shared by the whole
 * process, so it is reset around each test and configured before the boundary is built. Reports
 * reach the observer through the event loop, so the tests wait for the error screen instead of
 * expecting it at once.
 */
#include "HarniskRunApp/Views/ErrorBoundary.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/Views/ErrorOverlay.h"
#include "HarniskRunApp/Views/FriendlyErrorScreen.h"
#include "HarniskRunApp/Views/ReleaseErrorScreen.h"
#include "tests/support/HarniskRunAppTestAccess.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// A small page that stands for any application view.
QWidget* page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // addWidget makes the label and the button children of the page, so whoever owns the page owns
    // them too.
    layout->addWidget(new QLabel(QStringLiteral("Portfolio: 12 projects")));
    layout->addWidget(new QPushButton(QStringLiteral("Rescan")));
    return page;
}

ReportedError reportedError(const QString& message)
{
    return {QStringLiteral("WriteError"), message};
}

} // namespace

class ErrorBoundaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { HarniskRunAppTestAccess::reset(); }
    void cleanup() { HarniskRunAppTestAccess::reset(); }

    void withoutAKitTheViewShowsAlone()
    {
        ErrorBoundary* boundary = harniskErrorBoundary(page());
        // The factory returns a raw pointer; this owner deletes the boundary even when a failing
        // check returns from the test early.
        const std::unique_ptr<QWidget> owner(boundary);
        boundary->resize(400, 300);
        boundary->show();
        QVERIFY(!boundary->overlay());
        // Only direct children count: the page's label and button lie one level deeper. A list of
        // just the content shows that there is not even a hidden overlay.
        QCOMPARE(boundary->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{boundary->content()});
        QCOMPARE(boundary->content()->geometry(), boundary->rect());
        QVERIFY(boundary->content()->isVisible());
    }

    void aConfiguredKitWithoutErrorsCoversNothing()
    {
        HarniskRunApp::configure({});
        ErrorBoundary boundary(page());
        boundary.resize(400, 300);
        boundary.show();
        QVERIFY(boundary.overlay());
        // With a kit the overlay exists from the start, but it must stay hidden and hold no screen
        // until an error comes.
        QVERIFY(!boundary.overlay()->isVisible());
        QVERIFY(!boundary.overlay()->screen());
    }

    void anErrorCoversTheViewUntilRetry()
    {
        // Counts the errors that get through to the callback: 1 after the first report, still 1
        // after the one made while paused, 2 after the third.
        int heard = 0;
        HarniskRunApp& kit = HarniskRunApp::configure({}, [&heard](const ReportedError&, const QString&) { ++heard; });
        ErrorBoundary boundary(page());
        boundary.resize(480, 560);
        boundary.show();
        kit.report(reportedError(QStringLiteral("first")));
        QTRY_VERIFY(boundary.overlay()->screen());
        // This reference is used until the end of the test: retry takes away the overlay's screen,
        // not the overlay itself.
        ErrorOverlay& overlay = *boundary.overlay();
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.geometry(), boundary.rect());
        // The overlay's screen wraps the variant actually shown, hence the two calls; an empty
        // configuration gives the friendly one.
        QVERIFY(qobject_cast<FriendlyErrorScreen*>(overlay.screen()->screen()));
        QVERIFY(kit.observer().isPaused());
        QVERIFY(!test::screenshot(boundary, QStringLiteral("error-boundary-covered"), QSize(480, 560)).isNull());

        // While the screen shows, errors are not recorded.
        kit.report(reportedError(QStringLiteral("second")));
        // The report is queued to the observer; a recorded error would queue its refresh behind it.
        QVERIFY(test::handleQueuedCalls(&kit.observer()));
        QVERIFY(test::handleQueuedCalls(&kit.observer()));
        QCOMPARE(heard, 1);
        QCOMPARE(kit.observer().uniqueErrorCount(), qsizetype(1));

        // click() runs the retry handler before it returns, so the checks below do not wait:
        // errors and count cleared, recording resumed, screen gone.
        overlay.screen()->findChild<QAbstractButton*>(QStringLiteral("retry"))->click();
        QVERIFY(kit.observer().errors().empty());
        QCOMPARE(kit.observer().totalErrorCount(), qint64(0));
        QVERIFY(!kit.observer().hasErrors());
        QVERIFY(!kit.observer().isPaused());
        QVERIFY(!overlay.screen());
        QVERIFY(!overlay.isVisible());
        QVERIFY(!overlay.isDismissed());

        // Recording again: the next error covers the view anew.
        kit.report(reportedError(QStringLiteral("third")));
        QTRY_VERIFY(overlay.screen());
        QCOMPARE(heard, 2);
    }
};

TAVRIN_TEST(ErrorBoundaryTest)

#include "ErrorBoundaryTest.moc"
