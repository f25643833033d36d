/*
 * Turns one requested action into a press, a click, typed text or a scroll, and answers a record
 * of what was matched and how. tapText() searches the window's elements and hands over to
 * tapRecognised() when none matches; both end in tapPoint() when there is only a place to click.
 * pressOf() picks the element's own way of being pressed, and click() is the last resort. Checks
 * come before the hint, and the hint before the press, so a refused tap shows nothing. Presses run
 * later from the event loop, so their closures hold guarded pointers or an accessibility id and do
 * nothing once the target is gone.
 */
#include "QuillonKit/Views/Live/QVNLiveInput.h"

#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Live/QVNLiveMatched.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"
#include "QuillonKit/Views/Live/QVNChromeHidden.h"
#include "QuillonKit/Views/Live/QVNPressRelay.h"
#include "QuillonKit/Views/Live/QVNPressedTarget.h"
#include "common/LiveReach.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavrin::quillon::liveInput {

namespace {

void showHint(const QVNLiveHost& host, const QString& text)
{
    if (host.hint)
        host.hint->show(text);
}

QWidget* hostWindow(const QVNLiveHost& host)
{
    // An unset function and one that answers null are refused alike, so code after this call can
    // rely on a window.
    QWidget* window = host.window ? host.window() : nullptr;
    if (!window)
        throw QVNLiveActionError(QStringLiteral("no app window is open (menu-bar app?) — open the main window first"));
    return window;
}

// Left and top edges inside, right and bottom edges outside.
bool holds(const QRectF& frame, QPointF point)
{
    // With half-open edges two frames that touch never both hold a point: of frames spanning x 0
    // to 100 and 100 to 200, only the second holds x = 100.
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
        && point.y() < frame.bottom();
}

QPointF centre(const QRectF& frame)
{
    return frame.center();
}

QStringList namesOf(QAccessibleInterface* node)
{
    const accessibleNode::Names names = accessibleNode::namesOf(node);
    return {names.label, names.title, names.placeholder, names.value, names.identifier};
}

// The deepest accessible element under the window point, as the user's click would reach it.
QAccessibleInterface* elementAt(QWidget* window, QPointF point)
{
    const QPoint global = window->mapToGlobal(point.toPoint());
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(window);
    // Each round goes one level down. It ends when no child lies under the point, when an element
    // answers itself, which would otherwise repeat, or at the depth limit. The result can be the
    // window's own interface, which tapPoint() tells apart from a real element.
    for (int depth = 0; at && depth <= accessibleNode::depthLimit; ++depth) {
        QAccessibleInterface* inner = at->childAt(global.x(), global.y());
        if (!inner || inner == at)
            break;
        at = inner;
    }
    return at;
}

QAbstractButton* hitButton(QWidget* hit)
{
    // The press often lands on a child drawn inside a button, such as a label, so the direct
    // parent is tried too. Buttons further up are not looked for here.
    if (auto* button = qobject_cast<QAbstractButton*>(hit))
        return button;
    return hit ? qobject_cast<QAbstractButton*>(hit->parentWidget()) : nullptr;
}

void sendMouse(QWidget* target, QEvent::Type type, QPointF local, QPointF global)
{
    // Qt reports the buttons still down after the event: the left one during a press, none once it
    // is released.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QString fieldHintLabel(const QVNLiveCandidate& candidate)
{
    // A field that shows no text still needs a word for the hint. type() also tests this same word
    // against the deny words before a submit.
    const QString display = candidate.match.display();
    return display.isEmpty() ? QVNL10n::text(u"text field", u"Textfeld") : display;
}

void collectScrollAreas(QWidget* widget, QList<QAbstractScrollArea*>& areas)
{
    // Returning here drops the whole subtree, so areas inside a hidden page or inside the kit's
    // own views are not scrolled. An outer area is listed before those within it.
    if (widget->isHidden() || widget->objectName().startsWith(accessibleNode::ownPrefix))
        return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        areas.append(area);
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && !inner->isWindow())
            collectScrollAreas(inner, areas);
    }
}

// Where the bar moves for one step (four fifths of a page), held within its range.
int stepped(const QScrollBar* bar, bool forward)
{
    // The step is at least 1, so a bar with page step 0 still moves. With page step 200 and value
    // 100 in a range of 0 to 500, forward gives 260; backward gives -60, held at 0. At the end of
    // the range the result equals the current value, which scroll() reads as nothing left to move.
    const int step = std::max(1, static_cast<int>(std::lround(0.8 * bar->pageStep())));
    return std::clamp(bar->value() + (forward ? step : -step), bar->minimum(), bar->maximum());
}

QDialog* attachedSheet(QWidget* window)
{
    // Only direct children count, so a dialog opened from another dialog is not found here. Of
    // several that qualify, the first in child order is taken.
    for (QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && dialog->isModal())
            return dialog;
    }
    return nullptr;
}

// The widget a press on the candidate reaches: its own, or what lies at its centre (a cell).
void checkPressed(const QVNLiveCandidate& candidate, QWidget* window)
{
    QAccessibleInterface* node = candidate.node();
    const QPointF middle = centre(candidate.match.frame);
    // Candidate frames are in window coordinates while checkWidget() takes a global point, hence
    // the mapping in this branch only.
    if (QWidget* widget = node ? accessibleNode::ownWidget(node) : nullptr)
        pressedTarget::checkWidget(widget, window->mapToGlobal(middle));
    else
        pressedTarget::checkAt(window, middle);
}

} // namespace

// Tries the ways to press from the most specific to the most general and answers the first that
// fits. The closure in the result does nothing until it is called, and the caller must have
// finished its checks by then. None leaves the caller to click or to refuse.
std::optional<Press> pressOf(QAccessibleInterface* node, QWidget* window)
{
    if (!node)
        return std::nullopt;
    QWidget* widget = accessibleNode::ownWidget(node);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        return std::nullopt; // a click opens its list
    // A read-only or disabled field is not focused; it falls through to the accessibility press
    // and the enclosing buttons below.
    if (auto* field = qobject_cast<QLineEdit*>(widget); field && !field->isReadOnly() && field->isEnabled()) {
        return Press{QStringLiteral("focus"), [window = QPointer<QWidget>(window), field = QPointer<QLineEdit>(field)] {
                         if (window && field) {
                             window->activateWindow();
                             field->setFocus(Qt::OtherFocusReason);
                         }
                     }};
    }
    const auto clicking = [](QAbstractButton* button) {
        return Press{QStringLiteral("control"), [held = QPointer<QAbstractButton>(button)] {
                         if (held)
                             held->click();
                     }};
    };
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isEnabled())
        return clicking(button);
    if (QAccessibleActionInterface* actions = node->actionInterface()) {
        const QString pressing = QAccessibleActionInterface::pressAction();
        if (!node->state().disabled && actions->actionNames().contains(pressing)) {
            // Keeps the id instead of the interface pointer, since the interface can be deleted
            // before the event loop runs the press. The id is looked up again then, and a vanished
            // element is skipped.
            return Press{QStringLiteral("accessibility"), [id = QAccessible::uniqueId(node), pressing] {
                             QAccessibleInterface* still = QAccessible::accessibleInterface(id);
                             if (QAccessibleActionInterface* now = still ? still->actionInterface() : nullptr)
                                 now->doAction(pressing);
                         }};
        }
    }
    // An element without a press of its own may sit inside a button, so the enclosing widgets are
    // tried up to and including the window. A disabled button is passed over and the search goes
    // on above it.
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && up != window->parentWidget();
         up = up->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(up); button && button->isEnabled())
            return clicking(button);
    }
    return std::nullopt;
}

void click(QPointF point, QWidget* window, QVNCaptureState* capture)
{
    const QVNChromeHidden hidden(capture); // the floating views never take the click
    // childAt() finds nothing over the window's bare surface, so the window itself takes the click
    // there.
    QWidget* target = window->childAt(point.toPoint());
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, point);
    const QPointF global = window->mapToGlobal(point);
    // Handlers of the press run inside sendEvent() and can delete the target, so the plain pointer
    // must not be used for the release.
    QPointer<QWidget> held(target);
    sendMouse(target, QEvent::MouseButtonPress, local, global);
    if (held) // the press may have closed what it was on
        sendMouse(held, QEvent::MouseButtonRelease, local, global);
}

QCoro::Task<QJsonObject> tapText(QVNLiveHost host, QString wanted)
{
    QWidget* window = hostWindow(host);
    const QVNLiveCandidates found = liveCandidates::inWindow(window);
    // The index answered refers to the list from matchables(), which is used below as an index
    // into found.items, so both must keep the same order.
    const std::optional<qsizetype> best = textMatch::best(wanted, found.matchables(), textMatch::Reading::wholeText);
    if (!best) {
        // Built here and passed along, so that a failed recognition still reports the text that
        // was asked for.
        const QString notFound = QStringLiteral("no element with text '") + wanted + QStringLiteral("' in the window");
        auto fallback = tapRecognised(std::move(host), wanted, notFound);
        co_return co_await std::move(fallback);
    }
    const QVNLiveCandidate candidate = found.items.at(*best);
    // Two checks, on the candidate's names and on the widget the press would reach. Both throw, so
    // neither the hint nor the press happens after a refusal.
    liveCandidates::checkAllowed(candidate);
    checkPressed(candidate, window);
    const QString display = candidate.match.display();
    showHint(host, QVNLiveActionHint::tapText(display));
    if (std::optional<Press> pressing = pressOf(candidate.node(), window)) {
        auto pressed = QVNPressRelay::pressFromLoop(std::move(pressing->make));
        co_await std::move(pressed);
        co_return liveMatched::result(candidate.matched(pressing->via));
    }
    // No press of its own, as with a combo box that is not editable: the centre of its frame is
    // tapped instead, under the text already matched. tapPoint() reads the window again and runs
    // its own checks.
    auto atCentre = tapPoint(std::move(host), centre(candidate.match.frame), display);
    co_return co_await std::move(atCentre);
}

QCoro::Task<QJsonObject> tapRecognised(QVNLiveHost host, QString wanted, QString notFound)
{
    // Passes a copy of the host, because tapPoint() still needs it after the recognition.
    auto recognition = liveCandidates::recognised(host);
    const QList<QVNLiveCandidate> candidates = co_await std::move(recognition);
    QList<QVNMatchable> matchables;
    for (const QVNLiveCandidate& candidate : candidates)
        matchables.append(candidate.match);
    const std::optional<qsizetype> best = textMatch::best(wanted, matchables, textMatch::Reading::wholeText);
    if (!best)
        throw QVNLiveActionError(notFound);
    const QVNLiveCandidate& candidate = candidates.at(*best);
    // A recognised line stands for no element, so only its text can be checked here. tapPoint()
    // then checks what really lies under its centre.
    liveCandidates::checkAllowed(candidate);
    const QString display = candidate.match.display();
    auto atCentre = tapPoint(std::move(host), centre(candidate.match.frame), display);
    QJsonObject answer = co_await std::move(atCentre);
    // toObject() gives a copy, so the changed record has to be put back into the answer. A tap
    // that ended as "control" is reported as "text-recognition+control".
    QJsonObject matched = answer.value(QStringLiteral("matched")).toObject();
    matched.insert(QStringLiteral("text"), display);
    const QString via = QStringLiteral("text-recognition+") + matched.value(QStringLiteral("via")).toString();
    matched.insert(QStringLiteral("via"), via);
    answer.insert(QStringLiteral("matched"), matched);
    co_return answer;
}

QCoro::Task<QJsonObject> tapPoint(QVNLiveHost host, QPointF point, std::optional<QString> label)
{
    QWidget* window = hostWindow(host);
    if (!holds(QRectF(window->rect()), point))
        throw QVNLiveActionError(QStringLiteral("nothing at ") + liveMatched::pointLabel(point)
                                 + QStringLiteral(": the point lies outside the window"));
    const QVNLiveCandidates found = liveCandidates::inWindow(window);
    // Own frames are refused before any candidate is looked at, since the elements within them are
    // not among the items and would not show up as hits.
    if (std::any_of(found.own.begin(), found.own.end(), [&](const QRectF& frame) { return holds(frame, point); }))
        throw QVNLiveActionError(QStringLiteral("that is QuillonKit's own UI"));
    QList<QVNLiveCandidate> hits;
    for (const QVNLiveCandidate& candidate : found.items) {
        if (holds(candidate.match.frame, point))
            hits.append(candidate);
    }
    // Smallest area first, as the smaller frame is usually the inner element; the stable sort
    // keeps walk order between equal areas.
    std::stable_sort(hits.begin(), hits.end(), [](const QVNLiveCandidate& a, const QVNLiveCandidate& b) {
        return a.match.frame.width() * a.match.frame.height() < b.match.frame.width() * b.match.frame.height();
    });
    const auto actionable = std::find_if(hits.begin(), hits.end(), [](const QVNLiveCandidate& candidate) {
        return textMatch::isActionable(candidate.match.tag);
    });
    // An actionable element wins over a smaller one that is not. If a 60 by 20 label (1200) lies
    // in a 200 by 40 button (8000) and only the button's tag is actionable, the label sorts first
    // but the button is chosen.
    const std::optional<QVNLiveCandidate> chosen = actionable != hits.end()
        ? std::optional(*actionable)
        : (hits.isEmpty() ? std::nullopt : std::optional(hits.first()));
    if (chosen)
        liveCandidates::checkAllowed(*chosen);

    // What lies under the point is checked too, also when the walk never reached it: the
    // accessible element there and the widget the press reaches, with the item it sits on.
    QAccessibleInterface* under = elementAt(window, point);
    // Reaching only the window's own interface means that no element was found under the point, so
    // there are no names to check.
    const bool underIsElement = under && under != QAccessible::queryAccessibleInterface(window);
    if (underIsElement && !accessibleNode::isOwn(under)) {
        if (auto refused = pressedTarget::showsRefusal(under))
            throw *refused;
        liveDeny::checkNames(namesOf(under));
    }
    QWidget* hit = window->childAt(point.toPoint());
    // A missing hit means bare window surface, and the window is checked in its place. Widgets of
    // the kit itself are passed over.
    if (!hit || !accessibleNode::isOwn(QAccessible::queryAccessibleInterface(hit)))
        pressedTarget::checkWidget(hit ? hit : window, window->mapToGlobal(point));
    // With the walk cut short, finding no candidate does not prove that the place is empty, so the
    // tap is refused instead of clicking something unknown. A chosen candidate lets it go on.
    if (!chosen && found.capped)
        throw QVNLiveActionError(QStringLiteral("the window holds more elements than a live action reads; "
                                                "nothing known at ")
                                 + liveMatched::pointLabel(point));

    // The caller's label comes first, so a tap by text shows the text it matched; then the chosen
    // element's text, then the coordinates.
    const QString hintLabel = label ? *label : (chosen ? chosen->match.display() : liveMatched::pointLabel(point));
    showHint(host, QVNLiveActionHint::tapText(hintLabel));

    QAbstractButton* button = hitButton(hit);
    if (button && button->isEnabled() && !accessibleNode::isOwn(QAccessible::queryAccessibleInterface(button))) {
        // The button can be the parent of the widget checked above, so it needs a check of its
        // own.
        pressedTarget::checkWidget(button, window->mapToGlobal(point));
        auto pressed = QVNPressRelay::pressFromLoop([held = QPointer<QAbstractButton>(button)] {
            if (held)
                held->click();
        });
        // The answer names the chosen element when there is one, and otherwise only the point,
        // although the button took the press in both cases.
        co_await std::move(pressed);
        co_return liveMatched::result(chosen ? chosen->matched(QStringLiteral("control"))
                                             : liveMatched::point(point, QStringLiteral("control")));
    }
    // No button under the point: the actionable hits are tried from the smallest up. Each is
    // checked again, since it need not be the chosen one, and a refusal ends the tap instead of
    // moving on to the next. One without a press of its own is skipped.
    for (const QVNLiveCandidate& candidate : hits) {
        if (!textMatch::isActionable(candidate.match.tag))
            continue;
        liveCandidates::checkAllowed(candidate);
        checkPressed(candidate, window);
        if (std::optional<Press> pressing = pressOf(candidate.node(), window)) {
            auto pressed = QVNPressRelay::pressFromLoop(std::move(pressing->make));
            co_await std::move(pressed);
            co_return liveMatched::result(candidate.matched(pressing->via));
        }
    }
    // Nothing offered a press, so a synthetic click goes to the exact point. The capture state
    // travels with the closure because click() hides the floating views only while it runs.
    auto pressed = QVNPressRelay::pressFromLoop([window = QPointer<QWidget>(window), point, capture = host.capture] {
        if (window)
            click(point, window, capture);
    });
    co_await std::move(pressed);
    co_return liveMatched::result(chosen ? chosen->matched(QStringLiteral("click"))
                                         : liveMatched::point(point, QStringLiteral("click"), hintLabel));
}

QCoro::Task<QJsonObject> type(QVNLiveHost host, QString text, std::optional<QString> fieldLabel, bool submit)
{
    QWidget* window = hostWindow(host);
    QList<QLineEdit*> barred;
    const QList<QLineEdit*> fields = liveCandidates::textFields(window, &barred);
    if (fields.isEmpty() && barred.isEmpty())
        throw QVNLiveActionError(QStringLiteral("no text field in the window"));
    // A field out of reach is named only to be refused.
    const QList<QLineEdit*> all = fields + barred;
    // Kept in the same order as the fields, so one index serves all three lists. The reachable
    // fields come first: with two of them and one barred, index 2 is the barred one.
    QList<QVNLiveCandidate> candidates;
    QList<QVNMatchable> matchables;
    for (QLineEdit* field : all) {
        candidates.append(liveCandidates::fieldCandidate(field, window));
        matchables.append(candidates.last().match);
    }
    qsizetype chosen = -1;
    if (fieldLabel) {
        const std::optional<qsizetype> best = textMatch::best(*fieldLabel, matchables);
        if (!best)
            throw QVNLiveActionError(QStringLiteral("no text field labelled '") + *fieldLabel + u'\'');
        chosen = *best;
    } else {
        // Without a label the focused field is meant, even a barred one, which is then refused
        // below. Failing that, a single reachable field is taken, however many barred ones there
        // are. With two or more the caller has to name one.
        const auto edited = std::find(all.begin(), all.end(), window->focusWidget());
        if (edited != all.end())
            chosen = edited - all.begin();
        else if (fields.size() == 1)
            chosen = 0;
        else if (fields.isEmpty())
            throw QVNLiveActionError(QStringLiteral("no text field in the window"));
        else
            throw QVNLiveActionError(QString::number(fields.size())
                                     + QStringLiteral(" text fields and none focused — say which one (into)"));
    }
    QLineEdit* field = all.at(chosen);
    // Any index past the reachable fields belongs to a barred one. This has to come before the
    // hint and the typing.
    if (chosen >= fields.size())
        throw pressedTarget::fieldRefusal(field);
    const QVNLiveCandidate& candidate = candidates.at(chosen);
    const QString hintLabel = fieldHintLabel(candidate);
    showHint(host, QVNLiveActionHint::typeText(hintLabel));
    enter(text, field, window);
    QString via = QStringLiteral("field-editor");
    if (submit) {
        if (auto refused = liveDeny::refusal(hintLabel))
            throw *refused; // the text stays entered; only the submit is refused
        // The field is tested before each event, since Return can close the form and delete the
        // field before the release is sent.
        auto pressed = QVNPressRelay::pressFromLoop([held = QPointer<QLineEdit>(field)] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            if (held)
                QApplication::sendEvent(held, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            if (held)
                QApplication::sendEvent(held, &release);
        });
        co_await std::move(pressed);
        via += QStringLiteral("+return");
    }
    co_return liveMatched::result(candidate.matched(via));
}

void enter(const QString& text, QLineEdit* field, QWidget* window)
{
    window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    // Without the selection insert() would add to the old text at the cursor.
    field->selectAll();
    field->insert(text); // over the selection, as typing does; empty text clears it
    // A validator can reject the inserted text and leave the field with other content. setText()
    // then replaces it directly, at the cost of the field's undo history.
    if (field->text() != text)
        field->setText(text);
}

QJsonObject scroll(const QVNLiveHost& host, const QString& direction)
{
    QWidget* window = hostWindow(host);
    QList<QAbstractScrollArea*> areas;
    collectScrollAreas(window, areas);
    const bool vertical = direction == u"up" || direction == u"down";
    const bool forward = direction == u"down" || direction == u"right";
    QAbstractScrollArea* chosen = nullptr;
    int chosenTarget = 0;
    qint64 chosenArea = -1;
    for (QAbstractScrollArea* area : areas) {
        const QScrollBar* bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        const int target = stepped(bar, forward);
        // An area already at its end is left out, so the scroll goes to the largest one that can
        // still move. A long list at its bottom does not block the page around it.
        if (target == bar->value())
            continue;
        // Widened before multiplying, so the product cannot overflow an int. Only a larger size
        // replaces the choice, so of equal areas the first one found stays.
        const qint64 size = qint64(area->width()) * area->height();
        if (size > chosenArea) {
            chosen = area;
            chosenTarget = target;
            chosenArea = size;
        }
    }
    if (!chosen)
        throw QVNLiveActionError(QStringLiteral("nothing to scroll ") + direction);
    showHint(host, QVNLiveActionHint::scrollText(direction));
    (vertical ? chosen->verticalScrollBar() : chosen->horizontalScrollBar())->setValue(chosenTarget);
    const QPoint at = chosen->mapTo(window, QPoint(0, 0));
    // Read after the bar was moved, so the record tells where the content stands now.
    const QJsonObject offset{{QStringLiteral("x"), chosen->horizontalScrollBar()->value()},
                             {QStringLiteral("y"), chosen->verticalScrollBar()->value()}};
    return liveMatched::result(QJsonObject{{QStringLiteral("tag"), QStringLiteral("scroll")},
                                           {QStringLiteral("x"), at.x()},
                                           {QStringLiteral("y"), at.y()},
                                           {QStringLiteral("width"), chosen->width()},
                                           {QStringLiteral("height"), chosen->height()},
                                           {QStringLiteral("offset"), offset},
                                           {QStringLiteral("via"), QStringLiteral("scroll-view")}});
}

QCoro::Task<QJsonObject> back(QVNLiveHost host)
{
    QWidget* window = hostWindow(host);
    // An open modal dialog comes before any Back button in the window, and rejecting it ends the
    // action. Its title is read first, because reject() can lead to the dialog's deletion.
    if (QDialog* sheet = attachedSheet(window)) {
        showHint(host, QVNLiveActionHint::backText());
        const QString title = sheet->windowTitle();
        sheet->reject();
        co_return liveMatched::result(QJsonObject{{QStringLiteral("tag"), QStringLiteral("sheet")},
                                                  {QStringLiteral("text"), title},
                                                  {QStringLiteral("via"), QStringLiteral("end-sheet")}});
    }
    const QVNLiveCandidates found = liveCandidates::inWindow(window);
    const auto isBack = [](const QVNLiveCandidate& candidate) {
        if (candidate.match.tag != u"button")
            return false;
        // The page's own back, as the code that made it marked it.
        if (QAccessibleInterface* node = candidate.node(); node && liveReach::isBack(node->object()))
            return true;
        // Compared as a whole after normalizing, so a longer name that merely contains "back" does
        // not count.
        return std::any_of(candidate.match.names.begin(), candidate.match.names.end(), [](const QString& name) {
            const QString plain = textMatch::normalized(name);
            return plain == u"back" || plain == u"zurück" || plain == u"go back";
        });
    };
    const auto backButton = std::find_if(found.items.begin(), found.items.end(), isBack);
    const QString none = QStringLiteral("no back on this screen (no sheet, no Back button)");
    if (backButton == found.items.end())
        throw QVNLiveActionError(none);
    const QVNLiveCandidate candidate = *backButton;
    liveCandidates::checkAllowed(candidate);
    checkPressed(candidate, window);
    std::optional<Press> pressing = pressOf(candidate.node(), window);
    // Unlike a tap, this has no synthetic click to fall back on: a Back element that cannot be
    // pressed gets the same refusal as a missing one.
    if (!pressing)
        throw QVNLiveActionError(none);
    showHint(host, QVNLiveActionHint::backText());
    auto pressed = QVNPressRelay::pressFromLoop(std::move(pressing->make));
    co_await std::move(pressed);
    co_return liveMatched::result(candidate.matched(pressing->via));
}

} // namespace tavrin::quillon::liveInput
