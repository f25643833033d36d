/*
 * Answers questions about a single accessibility element, mostly by combining what its interface
 * reports with what the widget behind it knows. The secrecy check leans on the marks found along
 * the element's ancestors, and the names leave out the value whenever that check says so. Nothing
 * is cached, so each answer reflects the tree at the time of the call.
 */
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"

#include <QAccessibleInterface>
#include <QLineEdit>
#include <QWidget>

namespace tavrin::quillon::accessibleNode {

// The candidate walk treats every tag but "text" as a leaf, so giving a role another tag here also
// decides whether its children are read.
QString tagFor(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
        return QStringLiteral("textfield");
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::PageTab:
        return QStringLiteral("button");
    case QAccessible::Link:
        return QStringLiteral("link");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::Slider:
        return QStringLiteral("slider");
    default:
        return QStringLiteral("text");
    }
}

bool isContainer(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::ScrollBar:
    case QAccessible::Application:
        return true;
    default:
        return false;
    }
}

bool isSecure(QAccessibleInterface* node)
{
    if (node->state().passwordEdit)
        return true;
    const auto* field = qobject_cast<const QLineEdit*>(ownWidget(node));
    // Covers the echo modes that show nothing or mask only after editing, as well as the plain
    // password mode.
    if (field && field->echoMode() != QLineEdit::Normal)
        return true;
    // Only the secret mark counts here; the nearest mark wins, so another kind closer to the node
    // hides a secret one further up.
    return markOnPath(node) == liveReach::Mark::secret;
}

liveReach::Mark markOnPath(QAccessibleInterface* node)
{
    QAccessibleInterface* at = node;
    // The node itself counts as the first of the 40, and the bound also ends the loop should a
    // parent chain be circular.
    for (int tested = 0; at && tested < ownAncestorLimit; ++tested) {
        if (const liveReach::Mark mark = liveReach::markOf(at->object()); mark != liveReach::Mark::none)
            return mark;
        // At each level the element's own mark comes first, then that of the control a press goes
        // on to, and only then the next ancestor.
        if (const auto* target = qobject_cast<const QWidget*>(liveReach::pressTarget(at->object()))) {
            if (const liveReach::Mark mark = markAbove(target); mark != liveReach::Mark::none)
                return mark;
        }
        at = at->parent();
    }
    return liveReach::Mark::none;
}

liveReach::Mark markAbove(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (const liveReach::Mark mark = liveReach::markOf(at); mark != liveReach::Mark::none)
            return mark;
        // The window itself has been tested by now; stopping here keeps marks on a dialog's parent
        // window from reaching into the dialog.
        if (at->isWindow())
            break;
    }
    return liveReach::Mark::none;
}

bool isOutOfSight(QAccessibleInterface* node)
{
    const QAccessible::State state = node->state();
    return state.invisible || state.offscreen;
}

QWidget* ownWidget(QAccessibleInterface* node)
{
    auto* widget = qobject_cast<QWidget*>(node->object());
    // An interface for a part of a widget can report that widget as its object. Comparing with the
    // widget's own interface tells the two apart.
    if (!widget || QAccessible::queryAccessibleInterface(widget) != node)
        return nullptr;
    return widget;
}

Names namesOf(QAccessibleInterface* node)
{
    Names names;
    names.label = node->text(QAccessible::Name);
    names.title = node->text(QAccessible::Description);
    // The value is not even asked for when the node is secure, so it cannot reach a list of names.
    if (!isSecure(node))
        names.value = node->text(QAccessible::Value);
    QWidget* widget = ownWidget(node);
    // A cell or drawn part has no widget of its own, so its identifier and placeholder stay empty.
    if (widget)
        names.identifier = widget->objectName();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        names.placeholder = field->placeholderText();
    return names;
}

QRectF contentFrame(QAccessibleInterface* node, const QWidget* window)
{
    const QRect global = node->rect();
    // A node at (130, 250) on the screen, in a window whose corner is at (100, 200), lands at (30,
    // 50); the size is unchanged.
    return QRectF(window->mapFromGlobal(global.topLeft()), QSizeF(global.size()));
}

bool isOwn(QAccessibleInterface* node)
{
    QAccessibleInterface* at = node;
    for (int tested = 0; at && tested < ownAncestorLimit; ++tested) {
        const QObject* object = at->object();
        // Because ancestors are tested too, an unnamed label inside one of the kit's panels still
        // counts as its own.
        if (object && object->objectName().startsWith(ownPrefix))
            return true;
        at = at->parent();
    }
    return false;
}

} // namespace tavrin::quillon::accessibleNode
