/*
 * Checks that a view with a ScaleFollower reruns its layout callback when the text scale above it
 * changes, and on a show or a change of parent if it asked for those. The table test sets a label
 * to 13 px, scales the root and then looks at whether the font was set again. The other two tests
 * cover how the follower shares events with other filters and how long it lives.
 */
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

using namespace tavrin;

namespace {

// Counts the scale events that reach a widget after its follower has seen them.
struct EventSpy : QObject {
    int heard = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == Typography::scaleChangedEvent())
            ++heard;
        // Returning false passes the event on, so the spy counts without altering delivery.
        return false;
    }
};

} // namespace

class ScaleFollowerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFollowingViewTakesItsWindowsTextSize_data()
    {
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QList<int>>("alsoOn");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("pixelSize");
        const QList<int> none;
        const QList<int> show{QEvent::Show};
        const QList<int> parent{QEvent::ParentChange};
        // 13 px at the scale 1.15 is 15 px.
        QTest::newRow("follower, new text size") << true << none << u"scale"_qs << 15;
        QTest::newRow("no follower, new text size") << false << none << u"scale"_qs << 13;
        QTest::newRow("show follower, shown") << true << show << u"show"_qs << 15;
        // This view was outside the window when the scale changed and listens to nothing else, so
        // it keeps 13 px though its scale is now 1.15.
        QTest::newRow("scale-only follower, shown") << true << none << u"show"_qs << 13;
        QTest::newRow("no follower, shown") << false << show << u"show"_qs << 13;
        QTest::newRow("parent follower, moved in") << true << parent << u"parent"_qs << 15;
        QTest::newRow("scale-only follower, moved in") << true << none << u"parent"_qs << 13;
        QTest::newRow("parent follower, new text size") << true << parent << u"scale"_qs << 15;
    }
    void aFollowingViewTakesItsWindowsTextSize()
    {
        QFETCH(bool, follows);
        QFETCH(QList<int>, alsoOn);
        QFETCH(QString, trigger);
        QFETCH(int, pixelSize);

        QWidget root;
        auto* panel = new QWidget(&root);
        // For a move or a show the view stands outside the window while its text size changes.
        const bool inside = trigger == u"scale"_qs;
        QPointer view = new QLabel(u"text"_qs, inside ? panel : nullptr);
        // A label without a parent needs an owner until it joins the panel. One created inside
        // belongs to the panel, and owning it here as well would delete it twice.
        std::unique_ptr<QLabel> owned(inside ? nullptr : view.data());
        const auto relayout = [label = view.data()] { label->setFont(bfont(label, 13)); };
        // Sets the starting 13 px by hand, so a later 15 can only come from another run of the
        // callback.
        relayout();
        if (follows) {
            // An empty list takes the call without a third argument, which is the scale-only
            // follower.
            if (alsoOn.isEmpty())
                ScaleFollower::follow(view, relayout);
            else if (alsoOn.first() == QEvent::Show)
                ScaleFollower::follow(view, relayout, {QEvent::Show});
            else
                ScaleFollower::follow(view, relayout, {QEvent::ParentChange});
        }
        QCOMPARE(view->font().pixelSize(), 13);

        // A view still outside gets no scale event from this call. It has to catch up through the
        // move or the show.
        Typography::apply(&root, 1.15);
        if (!inside) {
            // The parent takes over the label first, and release() then drops the pointer without
            // deleting it.
            view->setParent(panel);
            owned.release();
        }
        if (trigger == u"show"_qs) {
            // setParent() hides a widget, so the label must be shown explicitly. Its show event
            // arrives only with root.show(), since the window above it is still hidden here.
            view->show();
            root.show();
            QVERIFY(view->isVisible());
        }
        // The scale is 1.15 in each row, also where the font stays at 13 px, so the follower alone
        // makes the difference.
        QCOMPARE(Typography::scaleOf(view), 1.15);
        QCOMPARE(view->font().pixelSize(), pixelSize);
    }

    void theViewItselfStillHearsTheEvent()
    {
        QWidget root;
        auto* view = new QLabel(&root);
        EventSpy spy;
        view->installEventFilter(&spy); // filters installed earlier see an event later
        int relayouts = 0;
        ScaleFollower::follow(view, [&relayouts] { ++relayouts; });
        Typography::apply(&root, 1.3);
        // One run in total for follow() and apply() together.
        QCOMPARE(relayouts, 1);
        QCOMPARE(spy.heard, 1);
    }

    void aFollowerGoesWithItsView()
    {
        QWidget root;
        auto* view = new QLabel(&root);
        ScaleFollower::follow(view, [] {});
        // The follower is a direct child of the view, so Qt deletes it along with the view and the
        // QPointer turns null.
        QPointer follower = view->findChild<ScaleFollower*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(follower);
        delete view;
        QVERIFY(!follower);
        Typography::apply(&root, 1.3); // reaches nothing that is gone
    }
};

TAVRIN_TEST(ScaleFollowerTest)

#include "ScaleFollowerTest.moc"
