/*
 * Lists what the window shows by walking its accessibility tree depth first, then adds recognised
 * lines the walk did not have. A Walk serves one reading: visit fills it and items() moves the
 * result out. The walk is done before the first wait, and the guarded window pointer is tested
 * again before its size is used. Without a picture or a recogniser the walk's items are the whole
 * answer.
 */
#include "QuillonKit/Views/Live/QVNScreenReader.h"

#include "QuillonKit/Live/QVNScreenItems.h"
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"
#include "QuillonKit/Views/Live/QVNPressedTarget.h"
#include "QuillonKit/Views/Live/QVNScreenOCR.h"

#include <QAccessibleInterface>
#include <QSet>

namespace tavrin::quillon::screenReader {

namespace {

class Walk final {
public:
    explicit Walk(const QWidget* window) : m_window(window) {}

    void visit(QAccessibleInterface* node, int depth)
    {
        // The item cap counts what was collected, not the nodes visited; once it is reached, each
        // remaining call returns at once.
        if (!node || depth > accessibleNode::depthLimit || m_items.size() >= itemLimit)
            return;
        // Keeps a node that the tree offers twice, or a loop in it, from being read again.
        if (m_visited.contains(node))
            return;
        m_visited.insert(node);
        // Returning here drops the whole subtree, as does the check for the kit's own prefix
        // below; a nameless node or a container is merely not listed, and its children are still
        // read.
        if (accessibleNode::isOutOfSight(node))
            return;
        const accessibleNode::Names names = accessibleNode::namesOf(node);
        if (names.identifier.startsWith(accessibleNode::ownPrefix))
            return;
        const QAccessible::Role role = node->role();
        const QString tag = accessibleNode::tagFor(role);
        const QString text = textOf(tag, names);
        if (!text.isEmpty() && !accessibleNode::isContainer(role)) {
            const QRectF frame = accessibleNode::contentFrame(node, m_window);
            // A control out of the live link's reach is offered as what it says, not as a control.
            const bool offered = tag == u"text" || !pressedTarget::outOfReach(node);
            m_items.append(QVNScreenItem{offered ? tag : QStringLiteral("text"), text, frame.x(), frame.y(),
                                         frame.width(), frame.height(), QString(), accessibleNode::isSecure(node)});
            // A button with a label inside thus gives one item rather than two, while a text
            // node's children are still visited.
            if (tag != u"text")
                return; // a control's parts are not read
        }
        const int count = node->childCount();
        for (int index = 0; index < count; ++index)
            visit(node->child(index), depth + 1);
    }

    QList<QVNScreenItem> items() && { return std::move(m_items); }

private:
    static QString textOf(const QString& tag, const accessibleNode::Names& names)
    {
        // A field shows its name and its content together: label "City" with value "Bonn" gives
        // "City · Bonn". Other kinds give only the first text that is not empty, here "City".
        if (tag == u"textfield") {
            QStringList parts;
            const QString name = names.label.isEmpty() ? names.title : names.label;
            if (!name.isEmpty())
                parts.append(name);
            if (!names.value.isEmpty())
                parts.append(names.value);
            return parts.join(QStringLiteral(" \u00B7 "));
        }
        for (const QString* candidate : {&names.label, &names.title, &names.value}) {
            if (!candidate->isEmpty())
                return *candidate;
        }
        return {};
    }

    const QWidget* m_window;
    QSet<QAccessibleInterface*> m_visited;
    QList<QVNScreenItem> m_items;
};

} // namespace

QList<QVNScreenItem> rawItems(QWidget* window)
{
    if (!window)
        return {};
    Walk walk(window);
    // The query may give null; visit then returns at once and the list stays empty.
    walk.visit(QAccessible::queryAccessibleInterface(window), 0);
    return std::move(walk).items();
}

QCoro::Task<QJsonArray> readScreen(QPointer<QWidget> window, std::optional<QByteArray> png, int limit,
                                   std::shared_ptr<QVNTextRecognizer> recognizer)
{
    QList<QVNScreenItem> items = rawItems(window.data());
    if (!png || !recognizer)
        co_return screenItems::normalize(items, limit);
    // If the window has gone, the size is invalid and recognition answers with no lines, leaving
    // the walk's items.
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF();
    const QByteArray picture = *png;
    auto recognition = screenOCR::recognize(picture, size, recognizer);
    const QList<QVNScreenItem> recognised = co_await std::move(recognition);
    // The walk's items are kept and only added to, because they carry the control's kind and the
    // secure flag, while recognised lines are all plain text. Normalising comes after the merge,
    // so the limit covers both together.
    items.append(screenItems::missing(recognised, items));
    co_return screenItems::normalize(items, limit);
}

} // namespace tavrin::quillon::screenReader
