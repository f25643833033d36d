#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "common/Defaults.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QGuiApplication>
#include <QToolTip>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

const QString focusFullReason = QStringLiteral("Three projects are in Focus. Take one out first.");

// On Continue and In Progress.
WibbeltData workedOn()
{
    WibbeltData record;
    PortfolioDecision decision;
    decision.verdict = PortfolioDecision::Verdict::Weiter;
    decision.source = PortfolioDecision::Source::User;
    decision.decidedAt = QStringLiteral("2026-12-01T10:00:00Z");
    record.decision = decision;
    record.inProgressSince = QStringLiteral("2026-12-02T09:00:00Z");
    return record;
}

// The darkest pixel inside `rect`: the ink of the text drawn there.
QColor inkIn(const QImage& image, const QRect& rect)
{
    QColor darkest = Qt::white;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.lightness() < darkest.lightness())
                darkest = pixel;
        }
    }
    return darkest;
}

bool pointerTo(const QPoint& global)
{
    return test::XvfbDisplay::xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

} // namespace

// Continuing with three projects in Focus, on a display: the fourth In-Progress project's
// "Set Focus" is dimmed but readable, the pointer on it tells why, and a click on it does nothing.
class FocusScreensTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Defaults::standard().remove(FocusStore::defaultsKey()); }
    void cleanup() { MainWindow::release(); }

    void aFullFocusOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    void aFullFocusOnScreen()
    {
        QFETCH(QSize, size);
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.store().attach<SteeringStore>();
        FocusStore& focus = fixture.store().attach<FocusStore>();
        registerSteeringViews(fixture.registry());
        std::vector<QUuid> ids;
        for (const QString& name :
             {QStringLiteral("atlas"), QStringLiteral("beacon"), QStringLiteral("cinder"), QStringLiteral("delta")}) {
            ids.push_back(QUuid::createUuid());
            fixture.addProject(ids.back(), name, workedOn());
        }
        for (std::size_t at = 0; at < 3; ++at)
            focus.setFocus(ids[at], true);
        QCOMPARE(focus.focusPaths().size(), 3);

        MainWindow::show(MainList::Weiter);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow(); // tooltips show in the active window
        QTRY_VERIFY(window->isActiveWindow());
        auto* list = qobject_cast<VerdictList*>(window->listColumn().listWidget());
        QVERIFY(list);
        const QString delta = VerdictListRows::keyOf(ids[3]);
        QTRY_VERIFY(!list->actionButtonRect(delta, QStringLiteral("Set Focus")).isEmpty());
        const QRect off = list->actionButtonRect(delta, QStringLiteral("Set Focus"));
        const QRect on = list->actionButtonRect(delta, QStringLiteral("Not In Progress"));
        QVERIFY(list->viewport()->rect().contains(off));

        // The pointer on it (coming from elsewhere): the reason shows, and the action keeps its
        // dimmed look.
        QVERIFY(pointerTo(list->viewport()->mapToGlobal(on.center())));
        // The move is in once the X server answered after it.
        QGuiApplication::sync();
        QVERIFY(test::handleQueuedCalls(list->viewport()));
        QVERIFY(pointerTo(list->viewport()->mapToGlobal(off.center())));
        // The hover's delay and the first tooltip's making take seconds on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), focusFullReason, 20000);
        test::xscreen::drawAllNow(); // the window and its tooltip
        const QImage screen = test::xscreen::grab();
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(test::xscreen::save(screen.copy(window->geometry()), QStringLiteral("FocusFull-") + tag));
        const QPoint origin = list->viewport()->mapToGlobal(QPoint(0, 0));
        const QRect offOnScreen = off.translated(origin);
        const QColor behind = screen.pixelColor(offOnScreen.topLeft() + QPoint(1, 1));
        const QColor dimmed = inkIn(screen, offOnScreen);
        QVERIFY2(Color::contrast(dimmed, behind) >= 3.0, qPrintable(dimmed.name() + u' ' + behind.name()));
        QVERIFY2(dimmed.lightness() > inkIn(screen, on.translated(origin)).lightness(), qPrintable(dimmed.name()));

        // A click on it reaches nothing, not even the store, whose refusal would speak in the
        // status line.
        const QStringList focusBefore = focus.focusPaths();
        const auto statusBefore = fixture.store().state().statusLine();
        QVERIFY(test::XvfbDisplay::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        // The click is in once the X server answered after it; a change would be written on the I/O pool.
        QGuiApplication::sync();
        QVERIFY(test::handleQueuedCalls(list->viewport()));
        QVERIFY(test::waitForPoolWorkEnded());
        QCOMPARE(focus.focusPaths(), focusBefore);
        QCOMPARE(fixture.store().state().statusLine(), statusBefore);
        QVERIFY(!focus.focusPaths().contains(fixture.store().state().cachedFolders.back().path));
    }
};

TAVRIN_TEST(FocusScreensTest)
#include "FocusScreensTest.moc"
