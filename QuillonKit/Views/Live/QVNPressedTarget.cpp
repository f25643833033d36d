/*
 * Decides whether a press may go through, in two stages: first the marks on the widgets, then the
 * names on the way up from the pressed widget. The stages share the upward walk over parents, and
 * a walk that finds no permitting mark ends in the general refusal. Refusals travel as optional
 * values until checkWidget throws them; checkAt only finds the widget under a point and hands it
 * on.
 */
#include "QuillonKit/Views/Live/QVNPressedTarget.h"

#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"
#include "common/LiveReach.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

namespace tavrin::quillon::pressedTarget {

namespace {

std::optional<QVNLiveActionError> refusalFor(liveReach::Mark mark)
{
    if (mark == liveReach::Mark::none)
        return std::nullopt;
    return QVNLiveActionError(liveReach::refusalText(mark));
}

// "removeFolder_button" reads "remove Folder button".
QString wordsOf(const QString& objectName)
{
    // Matches the empty place between a small letter or digit and a capital, so the space is
    // inserted and no letter is lost. A run of capitals stays whole: "HTMLView" is not split.
    static const QRegularExpression hump(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
    static const QRegularExpression joints(QStringLiteral("[_\\-.]+"));
    QString words = objectName;
    words.replace(hump, QStringLiteral(" "));
    words.replace(joints, QStringLiteral(" "));
    return words;
}

QString shownText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // The placeholder, not the typed text: what a person entered is not matched against the deny
    // patterns.
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->placeholderText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// Takes a press itself: what lies around it is no longer what is pressed.
bool takesPress(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QGroupBox*>(widget);
}

void append(QStringList& names, const QString& name)
{
    if (!name.isEmpty())
        names.append(name);
}

} // namespace

QStringList namesOf(const QWidget* widget)
{
    QStringList names;
    append(names, shownText(widget));
    append(names, widget->accessibleName());
    append(names, widget->accessibleDescription());
    append(names, widget->toolTip());
    append(names, wordsOf(widget->objectName()));
    return names;
}

QStringList itemNames(const QAbstractItemView* view, QPointF viewportPoint)
{
    const QModelIndex item = view->indexAt(viewportPoint.toPoint());
    QStringList names;
    if (!item.isValid())
        return names;
    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                           int(Qt::AccessibleDescriptionRole), int(Qt::StatusTipRole)})
        append(names, item.data(role).toString());
    return names;
}

std::optional<QVNLiveActionError> reachRefusal(const QWidget* widget)
{
    // The mark is tested before the window check, so the window's own mark counts, but a dialog's
    // parent window is not asked.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto refused = refusalFor(liveReach::markOf(at)))
            return refused;
        // A press passed on to another control must also satisfy the area around that control,
        // which may lie outside this chain of parents.
        if (auto* target = qobject_cast<const QWidget*>(liveReach::pressTarget(at)); target && target != widget) {
            if (auto refused = refusalFor(accessibleNode::markAbove(target)))
                return refused;
        }
        if (at->isWindow())
            break;
    }
    return std::nullopt;
}

// Does not decide whether typing is allowed: it returns a refusal whatever the field, so call it
// only once typing has been ruled out. The area's refusal comes before the password one.
QVNLiveActionError fieldRefusal(const QWidget* field)
{
    if (auto refused = reachRefusal(field))
        return *refused;
    const auto* line = qobject_cast<const QLineEdit*>(field);
    // Every echo mode but Normal counts as secret, NoEcho and PasswordEchoOnEdit included.
    if (line && line->echoMode() != QLineEdit::Normal)
        return QVNLiveActionError(liveReach::refusalText(liveReach::Mark::secret));
    return QVNLiveActionError(liveReach::notShowingText());
}

std::optional<QVNLiveActionError> showsRefusal(const QWidget* widget, std::optional<QPointF> globalPoint)
{
    if (auto refused = reachRefusal(widget))
        return refused;
    const QVNLiveActionError general(liveReach::notShowingText());
    // The nearest answer on the way up wins. The showing mark is tested before takesPress, so a
    // marked button passes, while an unmarked button stops the walk and is refused even inside a
    // marked container. A plain label in a marked group box climbs to the group and passes.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (qobject_cast<const QScrollBar*>(at))
            return std::nullopt; // its whole effect is to scroll
        const auto* target = qobject_cast<const QWidget*>(liveReach::pressTarget(at));
        // The target is judged afresh, its own area included. The point is not handed on, since it
        // lies on the original widget.
        if (target && target != widget)
            return showsRefusal(target);
        if (liveReach::showsOnly(at)) {
            const bool acting = globalPoint && liveReach::actsAt(at, at->mapFromGlobal(globalPoint->toPoint()));
            return acting ? std::optional(general) : std::nullopt;
        }
        if (takesPress(at) || at->isWindow())
            break;
    }
    return general;
}

std::optional<QVNLiveActionError> showsRefusal(QAccessibleInterface* node)
{
    if (auto refused = reachRefusal(node))
        return refused;
    QAccessibleInterface* at = node;
    // A cell usually has no object of its own, so the climb goes on to the view that draws it; the
    // point stays the centre of the cell, not of the view. The first object that is no widget
    // decides by its own mark alone. When the limit or the root is reached without an object, the
    // press is refused.
    for (int tested = 0; at && tested < accessibleNode::ownAncestorLimit; ++tested, at = at->parent()) {
        QObject* object = at->object();
        if (auto* widget = qobject_cast<QWidget*>(object))
            return showsRefusal(widget, QPointF(node->rect().center()));
        if (object)
            return liveReach::showsOnly(object) ? std::nullopt
                                                : std::optional(QVNLiveActionError(liveReach::notShowingText()));
    }
    return QVNLiveActionError(liveReach::notShowingText());
}

// Asks the marks only, not the deny patterns, so an element within reach here can still be refused
// by name in checkWidget.
bool outOfReach(QAccessibleInterface* node)
{
    return showsRefusal(node).has_value();
}

std::optional<QVNLiveActionError> reachRefusal(QAccessibleInterface* node)
{
    return refusalFor(accessibleNode::markOnPath(node));
}

void checkWidget(QWidget* widget, QPointF globalPoint)
{
    // Runs before the name checks, so the refusal that names an area takes precedence over one
    // from a deny pattern.
    if (auto refused = showsRefusal(widget, globalPoint))
        throw *refused;
    liveDeny::checkNames(namesOf(widget));
    // Up to the first widget that takes the press; on the way only the names a container is
    // given for what it holds.
    for (QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (at != widget)
            liveDeny::checkNames(takesPress(at)
                                     ? namesOf(at)
                                     : QStringList{at->accessibleName(), at->accessibleDescription(), at->toolTip()});
        // Must come before the break below: an item view takes the press itself, and leaving first
        // would skip the names of its item. The point is mapped to the viewport because indexAt
        // counts from there, not from the view's frame or headers.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(at))
            liveDeny::checkNames(itemNames(view, view->viewport()->mapFromGlobal(globalPoint)));
        if (takesPress(at))
            break;
    }
}

void checkAt(QWidget* window, QPointF point)
{
    // childAt gives null where no child lies under the point; the window itself is then what is
    // pressed.
    QWidget* hit = window->childAt(point.toPoint());
    checkWidget(hit ? hit : window, window->mapToGlobal(point));
}

} // namespace tavrin::quillon::pressedTarget
