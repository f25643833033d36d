/*
 * Checks the row of step buttons that follows from a project's state: which buttons appear, with
 * which label, whether they can be clicked and what they report. The static functions give the
 * expected list, and the widget is then held against the same list. Later tests click and focus
 * real buttons while the state changes under them, so they look the buttons up again after a
 * change.
 */
#include "Tavrin/Steering/Views/WorkStepButtons.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using Buttons = std::vector<WorkStepButtons::Button>;
using ButtonStep = WorkStepButtons::Step;

Q_DECLARE_METATYPE(WorkStepButtons::State)
Q_DECLARE_METATYPE(Buttons)

namespace {

const QString full = u"Three projects are in Focus. Take one out first."_qs;

} // namespace

class WorkStepButtonsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttons_data()
    {
        QTest::addColumn<WorkStepButtons::State>("state");
        QTest::addColumn<Buttons>("buttons");
        const WorkStepButtons::Button notInProgress{ButtonStep::notInProgress, u"Not In Progress"_qs, true, {}};
        // The state reads as in progress, in Focus, and the number of projects in Focus. A project
        // that is not in progress gets a single button, which a full Focus does not disable.
        QTest::newRow("not in progress") << WorkStepButtons::State{false, false, 3}
                                         << Buttons{{ButtonStep::markInProgress, u"Mark In Progress"_qs, true, {}}};
        QTest::newRow("in progress, room in Focus")
            << WorkStepButtons::State{true, false, 2}
            << Buttons{{ButtonStep::setFocus, u"Set Focus"_qs, true, {}}, notInProgress};
        // Three is full: at 2 the button could be clicked, at 3 it stays in the row but disabled,
        // and its tooltip says why.
        QTest::newRow("in progress, Focus full")
            << WorkStepButtons::State{true, false, 3}
            << Buttons{{ButtonStep::setFocus, u"Set Focus"_qs, false, full}, notInProgress};
        // A full Focus does not hold back removal, which is the step that makes room.
        QTest::newRow("in Focus, Focus full")
            << WorkStepButtons::State{true, true, 3}
            << Buttons{{ButtonStep::removeFocus, u"Remove Focus"_qs, true, {}}, notInProgress};
    }
    void buttons()
    {
        QFETCH(WorkStepButtons::State, state);
        QFETCH(Buttons, buttons);
        QVERIFY(WorkStepButtons::buttons(state) == buttons);

        // The widget shows the same buttons.
        WorkStepButtons shown(state);
        // Matched by position, so the child order of the widget has to be the button order.
        const QList<QPushButton*> widgets = shown.findChildren<QPushButton*>();
        QCOMPARE(widgets.size(), qsizetype(buttons.size()));
        for (qsizetype at = 0; at < widgets.size(); ++at) {
            QCOMPARE(widgets.at(at)->text(), buttons[std::size_t(at)].label);
            QCOMPARE(widgets.at(at)->isEnabled(), buttons[std::size_t(at)].enabled);
            QCOMPARE(widgets.at(at)->toolTip(), buttons[std::size_t(at)].tooltip);
        }
    }

    // Label and step must map back to each other, so two steps can't share a label; an unknown
    // label gives an empty result.
    void eachLabelNamesItsStep()
    {
        using ButtonStep = WorkStepButtons::Step;
        for (const ButtonStep step :
             {ButtonStep::setFocus, ButtonStep::removeFocus, ButtonStep::notInProgress, ButtonStep::markInProgress})
            QCOMPARE(WorkStepButtons::stepOf(WorkStepButtons::label(step)), std::optional(step));
        QCOMPARE(WorkStepButtons::stepOf(u"Done"_qs), std::nullopt);
    }

    // The comparison is on the plain string: a trailing slash on either side makes it another
    // path.
    void theFocusTestComparesPathsExactly()
    {
        QVERIFY(WorkStepButtons::inFocus({u"/p/a"_qs}, u"/p/a"_qs));
        QVERIFY(!WorkStepButtons::inFocus({u"/p/a/"_qs}, u"/p/a"_qs));
        QVERIFY(!WorkStepButtons::inFocus({u"/p/a"_qs}, u"/p/a/"_qs));
    }

    void eachButtonReportsItsStep()
    {
        WorkStepButtons buttons({true, false, 1});
        QSignalSpy focus(&buttons, &WorkStepButtons::focusRequested);
        QSignalSpy progress(&buttons, &WorkStepButtons::inProgressRequested);
        // The first button is Set Focus and asks for focus with true; the second is Not In
        // Progress and asks for progress with false.
        QTest::mouseClick(buttons.findChildren<QPushButton*>().at(0), Qt::LeftButton);
        QTest::mouseClick(buttons.findChildren<QPushButton*>().at(1), Qt::LeftButton);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.at(0).at(0).toBool(), true);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.at(0).at(0).toBool(), false);

        buttons.setState({true, true, 3});
        QTest::mouseClick(buttons.findChildren<QPushButton*>().at(0), Qt::LeftButton);
        QCOMPARE(focus.at(1).at(0).toBool(), false);
        buttons.setState({false, false, 0});
        QTest::mouseClick(buttons.findChildren<QPushButton*>().at(0), Qt::LeftButton);
        QCOMPARE(progress.at(1).at(0).toBool(), true);
    }

    // A step taken from the keyboard leaves the keyboard on the button in the same place (the
    // last one when fewer are left), not on what follows on the page; without the keyboard on
    // them the buttons take it from nobody.
    void theKeyboardStaysOnTheButtons()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* buttons = new WorkStepButtons({true, false, 0});
        auto* after = new QPushButton(u"Next on the page"_qs);
        layout->addWidget(buttons);
        layout->addWidget(after);
        window.show();
        // Without an active window no widget has the keyboard focus, and the checks below would
        // read an empty text.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto focused = [] {
            const auto* button = qobject_cast<const QPushButton*>(QApplication::focusWidget());
            return button ? button->text() : QString();
        };
        buttons->findChildren<QPushButton*>().at(1)->setFocus();
        QCOMPARE(focused(), u"Not In Progress"_qs);
        // One button is left, so position 1 falls back to the last one, at position 0. The next
        // state has two buttons again and the keyboard stays at position 0, Set Focus.
        buttons->setState({false, false, 0});
        QCOMPARE(focused(), u"Mark In Progress"_qs);
        buttons->setState({true, false, 0});
        QCOMPARE(focused(), u"Set Focus"_qs);
        after->setFocus();
        buttons->setState({true, true, 0});
        QCOMPARE(focused(), u"Next on the page"_qs);
    }
};

TAVRIN_TEST(WorkStepButtonsTest)

#include "WorkStepButtonsTest.moc"
