/*
 * Gathers what a live action could aim at, in three ways: walking the accessibility tree,
 * collecting line edits from the widget tree, and reading text off a screenshot. The walk, the
 * field reader and the recogniser produce the same candidate type, so matching works alike on
 * each. A candidate holds an accessibility id rather than a pointer, and checkAllowed is the gate
 * that throws when the chosen one must not be touched.
 */
#include "QuillonKit/Views/Live/QVNLiveCandidates.h"

#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Live/QVNLiveMatched.h"
#include "QuillonKit/Views/Live/QVNAccessibleNode.h"
#include "QuillonKit/Views/Live/QVNChromeHidden.h"
#include "QuillonKit/Views/Live/QVNPressedTarget.h"
#include "QuillonKit/Views/Live/QVNScreenOCR.h"

#include <QAccessibleInterface>
#include <QPointer>
#include <QSet>

namespace tavrin::quillon {

QAccessibleInterface* QVNLiveCandidate::node() const
{
    // The id is looked up afresh on each call, so the result may be null once the element is gone;
    // id 0 stands for no element at all.
    return element ? QAccessible::accessibleInterface(element) : nullptr;
}

QJsonObject QVNLiveCandidate::matched(const QString& via) const
{
    return liveMatched::element(match, via);
}

// Keeps the order of items, so an index into this list is also an index into items.
QList<QVNMatchable> QVNLiveCandidates::matchables() const
{
    QList<QVNMatchable> all;
    all.reserve(items.size());
    for (const QVNLiveCandidate& candidate : items)
        all.append(candidate.match);
    return all;
}

namespace liveCandidates {

namespace {

// One depth-first pass over a window; an instance collects into a single result and is used up by
// found().
class Walk final {
public:
    explicit Walk(const QWidget* window) : m_window(window) {}

    void visit(QAccessibleInterface* node, int depth)
    {
        if (!node)
            return;
        // Level 59 is still read and level 60 is not. Reaching either limit sets capped, which
        // tells an incomplete result from a full one.
        if (depth > accessibleNode::depthLimit || m_found.items.size() >= itemLimit) {
            m_found.capped = true;
            return;
        }
        // An element can be reached both as an accessibility child and through the widget tree;
        // the set keeps it from being listed twice.
        if (m_visited.contains(node) || accessibleNode::isOutOfSight(node))
            return;
        m_visited.insert(node);
        if (accessibleNode::isOwn(node)) {
            // Of the kit's own views only the outer frame is noted; nothing inside them becomes a
            // candidate.
            m_found.own.append(accessibleNode::contentFrame(node, m_window));
            return;
        }
        const accessibleNode::Names names = accessibleNode::namesOf(node);
        // The shown names are what a request is matched against. The description and objectName go
        // only into the full list, which the deny check reads.
        const QStringList shown{names.label, names.placeholder, names.value};
        const QStringList all{names.label, names.title, names.placeholder, names.value, names.identifier};
        const QAccessible::Role role = node->role();
        const bool named = std::any_of(all.begin(), all.end(), [](const QString& name) { return !name.isEmpty(); });
        // Containers and nameless nodes add no item, but their children are still visited.
        if (named && !accessibleNode::isContainer(role)) {
            const QString tag = accessibleNode::tagFor(role);
            m_found.items.append(
                QVNLiveCandidate{QAccessible::uniqueId(node),
                                 QVNMatchable{shown, tag, accessibleNode::contentFrame(node, m_window)}, all});
            if (tag != u"text")
                return; // a control is a leaf
        }
        const int count = node->childCount();
        for (int index = 0; index < count; ++index)
            visit(node->child(index), depth + 1);
        visitWidgetChildren(node, depth);
    }

    QVNLiveCandidates found() &&
    {
        // Empty frames are dropped only after the walk, so until then they count towards
        // itemLimit.
        m_found.items.removeIf([](const QVNLiveCandidate& candidate) {
            return candidate.match.frame.width() <= 0 || candidate.match.frame.height() <= 0;
        });
        return std::move(m_found);
    }

private:
    // The widgets set on an item view's rows (a list row's buttons) are no accessibility children
    // of the view, which names its cells instead: they are read as the widget tree holds them.
    void visitWidgetChildren(QAccessibleInterface* node, int depth)
    {
        const QWidget* widget = accessibleNode::ownWidget(node);
        if (!widget)
            return;
        for (QObject* child : widget->children()) {
            auto* inner = qobject_cast<QWidget*>(child);
            // Child windows such as dialogs are separate windows and stay out, as do widgets
            // explicitly hidden.
            if (inner && !inner->isWindow() && !inner->isHidden())
                visit(QAccessible::queryAccessibleInterface(inner), depth + 1);
        }
    }

    const QWidget* m_window;
    QSet<QAccessibleInterface*> m_visited;
    QVNLiveCandidates m_found;
};

// Depth-first in child order, which is the order of the resulting lists. A null barred list means
// the caller does not want the fields that are out of reach.
void collectFields(QWidget* widget, bool barredAbove, QList<QLineEdit*>& fields, QList<QLineEdit*>* barred)
{
    if (widget->isHidden() || widget->objectName().startsWith(accessibleNode::ownPrefix))
        return;
    // Passed down the recursion: one marked group bars every field below it, however deep.
    const bool outOfReach = barredAbove || liveReach::markOf(widget) != liveReach::Mark::none;
    // A read-only field goes into neither list, since nothing can be typed into it.
    if (auto* field = qobject_cast<QLineEdit*>(widget); field && !field->isReadOnly()) {
        // A field must pass all three tests to be offered: no mark above or on it, normal echo and
        // no refusal shown. A password field therefore lands in barred.
        if (!outOfReach && field->echoMode() == QLineEdit::Normal && !pressedTarget::showsRefusal(field))
            fields.append(field);
        else if (barred)
            barred->append(field);
        return;
    }
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && !inner->isWindow())
            collectFields(inner, outOfReach, fields, barred);
    }
}

} // namespace

QVNLiveCandidates inWindow(QWidget* window)
{
    if (!window)
        return {};
    Walk walk(window);
    walk.visit(QAccessible::queryAccessibleInterface(window), 0);
    return std::move(walk).found();
}

// A null content gives an empty list and leaves barred untouched.
QList<QLineEdit*> textFields(QWidget* content, QList<QLineEdit*>* barred)
{
    QList<QLineEdit*> fields;
    if (content)
        collectFields(content, false, fields, barred);
    return fields;
}

QVNLiveCandidate fieldCandidate(QLineEdit* field, const QWidget* window)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
    const QString label = node ? node->text(QAccessible::Name) : QString();
    // The echo mode is tested directly as well, so a masked field keeps its text to itself even
    // when it has no accessibility interface.
    const bool secret = field->echoMode() != QLineEdit::Normal || (node && accessibleNode::isSecure(node));
    const QString value = secret ? QString() : field->text();
    // mapTo needs the window to be an ancestor of the field.
    const QRectF frame(field->mapTo(window, QPoint(0, 0)), QSizeF(field->size()));
    // Unlike in the walk, the objectName is among the names matched, so a field can be addressed
    // by it.
    const QStringList names{label, field->placeholderText(), field->objectName(), value};
    return QVNLiveCandidate{node ? QAccessible::uniqueId(node) : 0,
                            QVNMatchable{names, QStringLiteral("textfield"), frame}, names};
}

QCoro::Task<QList<QVNLiveCandidate>> recognised(QVNLiveHost host)
{
    if (host.appHidden() || !host.recognizer)
        co_return QList<QVNLiveCandidate>{};
    std::optional<QByteArray> png;
    {
        // The scope ends with the screenshot, so the floating views come back before the slower
        // recognition starts.
        const QVNChromeHidden hidden(host.capture);
        auto shot = host.screenshot();
        png = co_await std::move(shot);
    }
    // Asked for only after the wait, as the window may have closed meanwhile; no picture or no
    // window gives an empty list.
    QPointer<QWidget> window = host.window();
    if (!png || !window)
        co_return QList<QVNLiveCandidate>{};
    // Copied before the next suspension, so the recognition does not depend on the window still
    // being there.
    const QSizeF size(window->size());
    const QByteArray picture = *png;
    auto recognition = screenOCR::recognize(picture, size, host.recognizer, recognitionLimit);
    const QList<QVNScreenItem> lines = co_await std::move(recognition);
    QList<QVNLiveCandidate> candidates;
    for (const QVNScreenItem& line : lines) {
        // Recognised text has no element behind it: with id 0, node() is null and checkAllowed can
        // judge it by its text alone.
        candidates.append(QVNLiveCandidate{
            0,
            QVNMatchable{{line.text}, QStringLiteral("text"), QRectF(line.x, line.y, line.width, line.height)},
            {line.text}});
    }
    co_return candidates;
}

void checkAllowed(const QVNLiveCandidate& candidate)
{
    // What the element itself shows comes first, then its names. The full list is used, so a word
    // in the description or objectName can refuse a candidate whose visible text looks harmless.
    if (QAccessibleInterface* node = candidate.node()) {
        if (auto refused = pressedTarget::showsRefusal(node))
            throw *refused;
    }
    liveDeny::checkNames(candidate.allNames);
}

} // namespace liveCandidates

} // namespace tavrin::quillon
