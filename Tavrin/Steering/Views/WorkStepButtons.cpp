/*
 * Decides which work steps a project offers and shows them as a row of link buttons. buttons()
 * derives the set from a State alone, so list rows can use it without this widget. setState
 * rebuilds the row when the state changes, and a click goes through emitStep, which turns the step
 * into one of two signals with an on or off flag.
 */
#include "Tavrin/Steering/Views/WorkStepButtons.h"

#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "common/PlatformText.h"

#include <QBoxLayout>

#include <algorithm>

namespace tavrin {

std::vector<WorkStepButtons::Button> WorkStepButtons::buttons(const State& state)
{
    if (!state.inProgress)
        return {Button{Step::markInProgress, label(Step::markInProgress), true, {}}};
    Button focus;
    if (state.inFocus) {
        focus = Button{Step::removeFocus, label(Step::removeFocus), true, {}};
    } else {
        // Counts of 0 to 2 leave Set Focus enabled; from 3 on it stays visible but disabled, with
        // the reason as tooltip. Remove Focus is never blocked, or a full Focus could not be
        // emptied.
        const bool full = state.focusedCount >= focusLimit;
        focus = Button{Step::setFocus, label(Step::setFocus), !full,
                       full ? QStringLiteral("Three projects are in Focus. Take one out first.") : QString()};
    }
    return {focus, Button{Step::notInProgress, label(Step::notInProgress), true, {}}};
}

QString WorkStepButtons::label(Step step)
{
    switch (step) {
    case Step::setFocus:
        return QStringLiteral("Set Focus");
    case Step::removeFocus:
        return QStringLiteral("Remove Focus");
    case Step::notInProgress:
        return QStringLiteral("Not In Progress");
    case Step::markInProgress:
        break;
    }
    return QStringLiteral("Mark In Progress");
}

// Compares with the plain label(), so the text must match it exactly, case included; anything else
// gives nullopt.
std::optional<WorkStepButtons::Step> WorkStepButtons::stepOf(const QString& text)
{
    for (const Step step : {Step::setFocus, Step::removeFocus, Step::notInProgress, Step::markInProgress})
        if (label(step) == text)
            return step;
    return std::nullopt;
}

bool WorkStepButtons::inFocus(const QStringList& focusPaths, const QString& path)
{
    return focusPaths.contains(path);
}

WorkStepButtons::WorkStepButtons(const State& state, double points, QWidget* parent) : QWidget(parent), m_points(points)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Comes after the layout is made, because setState fills layout().
    setState(state);
}

void WorkStepButtons::setState(const State& state)
{
    // m_shown starts out empty, so the constructor's call always builds. Later calls with an equal
    // state keep the buttons and their keyboard focus.
    if (m_shown == state)
        return;
    m_shown = state;
    QLayout* row = layout();
    // Read before the row is cleared, since afterwards the old buttons can no longer be asked.
    const int keyboardAt = focusedButton();
    WidgetSwap::clear(*row);
    for (const Button& button : buttons(state)) {
        auto* shown = new LinkButton(PlatformText::onControl(button.label), m_points);
        shown->setEnabled(button.enabled);
        shown->setToolTip(button.tooltip);
        connect(shown, &LinkButton::clicked, this, [this, step = button.step] { emitStep(step); });
        row->addWidget(shown);
    }
    // A step taken from the keyboard leaves the keyboard on the buttons, not on whatever
    // follows them on the page, where the next key press would act unseen.
    if (keyboardAt >= 0) {
        // Going from two buttons to one with the keyboard on the second gives min(1, 0) = 0.
        // buttons() returns at least one button, so the index is never negative.
        QWidget* next = row->itemAt(std::min(keyboardAt, row->count() - 1))->widget();
        // A widget just added to a layout may still be hidden, and a hidden one cannot take the
        // focus at once.
        next->show();
        next->setFocus(Qt::OtherFocusReason);
    }
}

int WorkStepButtons::focusedButton() const
{
    const QLayout* row = layout();
    for (int at = 0; at < row->count(); ++at)
        if (const QWidget* button = row->itemAt(at)->widget(); button && button->hasFocus())
            return at;
    return -1;
}

void WorkStepButtons::emitStep(Step step)
{
    switch (step) {
    case Step::setFocus:
        Q_EMIT focusRequested(true);
        return;
    case Step::removeFocus:
        Q_EMIT focusRequested(false);
        return;
    case Step::notInProgress:
        Q_EMIT inProgressRequested(false);
        return;
    case Step::markInProgress:
        Q_EMIT inProgressRequested(true);
        return;
    }
}

} // namespace tavrin
