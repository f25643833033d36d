/*
 * Edits one list of strings inside a JSON text by cutting and splicing bytes at the offsets a
 * parsed layout gives, so nothing is serialised again. Reading, removing and adding share one
 * lookup, from the root to "permissions" to "allow", and so act on the same list. The layout must
 * come from the very bytes passed with it, since its offsets index them unchecked. After an edit
 * the offsets no longer fit the result, which needs a new layout before the next edit.
 */
#include "Tavrin/Hygiene/AllowListText.h"

namespace tavrin::AllowListText {

namespace {

using Kind = JsonLayout::Kind;
using Node = JsonLayout::Node;

const QString permissionsKey = QStringLiteral("permissions");
const QString allowKey = QStringLiteral("allow");

// Null both when the root is no object and when it has no such member; with() checks the root's
// kind first to tell the two apart.
const Node* permissionsOf(const JsonLayout& layout)
{
    return layout.root().kind == Kind::object ? layout.member(layout.root(), permissionsKey) : nullptr;
}

// The node may be of any kind, so callers check for an array before they go through its items.
const Node* allowOf(const JsonLayout& layout)
{
    const Node* permissions = permissionsOf(layout);
    return permissions && permissions->kind == Kind::object ? layout.member(*permissions, allowKey) : nullptr;
}

QByteArray between(const QByteArray& bytes, qsizetype begin, qsizetype end)
{
    return bytes.sliced(begin, end - begin);
}

// A rule as a JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
QByteArray quoted(const QString& text)
{
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\\')
            escaped += u'\\' + QString(c);
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            escaped += QString(c) + text.at(++i);
        else if (c.unicode() < 0x20 || c.isSurrogate()) // a lone surrogate has no UTF-8 form
            escaped += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return '"' + escaped.toUtf8() + '"';
}

QByteArray quotedList(const QStringList& rules, const QByteArray& separator)
{
    QByteArrayList items;
    for (const QString& rule : rules)
        items.append(quoted(rule));
    return items.join(separator);
}

// What comes before a new last part of a list or object: the comma and white space before its
// present last part, or a comma and the white space before its only one.
QByteArray separatorBefore(const QByteArray& bytes, qsizetype open, const std::vector<qsizetype>& starts,
                           const std::vector<qsizetype>& ends)
{
    // Needs at least one part. In [1, 2] the text from the end of 1 to the start of 2 is ", ", so
    // a third item is parted likewise.
    const std::size_t n = starts.size();
    if (n >= 2)
        return between(bytes, ends[n - 2], starts[n - 1]);
    return ',' + between(bytes, open + 1, starts[0]);
}

// `bytes` with `inserted` in the container `node` after its last part, or as its only part.
QByteArray appended(const QByteArray& bytes, const Node& node, const std::vector<qsizetype>& starts,
                    const std::vector<qsizetype>& ends, const QByteArray& inserted)
{
    // Only the two brackets of an empty container are kept, so white space between them goes: "[
    // ]" becomes "[x]".
    if (starts.empty())
        return bytes.left(node.begin + 1) + inserted + bytes.sliced(node.end - 1);
    const QByteArray separator = separatorBefore(bytes, node.begin, starts, ends);
    // The insertion goes ahead of the white space before the closing bracket, so a bracket on its
    // own line stays there.
    return bytes.left(ends.back()) + separator + inserted + bytes.sliced(ends.back());
}

QByteArray withItems(const QByteArray& bytes, const JsonLayout& layout, const Node& list, const QStringList& rules)
{
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
    for (const int item : list.items) {
        starts.push_back(layout.node(item).begin);
        ends.push_back(layout.node(item).end);
    }
    if (starts.empty())
        return appended(bytes, list, starts, ends, quotedList(rules, ", "));
    const QByteArray separator = separatorBefore(bytes, list.begin, starts, ends);
    return appended(bytes, list, starts, ends, quotedList(rules, separator));
}

QByteArray withMember(const QByteArray& bytes, const JsonLayout& layout, const Node& object, const QString& key,
                      const QByteArray& value)
{
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
    QByteArray colon = ": ";
    for (const JsonLayout::Member& member : object.members) {
        starts.push_back(member.keyBegin);
        ends.push_back(layout.node(member.value).end);
        // The text between key and value is taken from the last member, so a file written as "a":1
        // gets no space after the new colon.
        colon = between(bytes, member.keyEnd, layout.node(member.value).begin);
    }
    return appended(bytes, object, starts, ends, quoted(key) + colon + value);
}

} // namespace

QStringList rules(const JsonLayout& layout)
{
    QStringList found;
    const Node* list = allowOf(layout);
    if (!list || list->kind != Kind::array)
        return found;
    for (const int item : list->items) {
        if (layout.node(item).kind == Kind::string)
            found.append(layout.node(item).text);
    }
    return found;
}

// `removed` is added to, not cleared, and its being empty later stands for "nothing went", so it
// is expected to come in empty.
QByteArray without(const QByteArray& bytes, const JsonLayout& layout, const std::set<QString>& rules,
                   QStringList& removed)
{
    const Node* list = allowOf(layout);
    if (!list || list->kind != Kind::array)
        return bytes;
    // The kept items with the white space before the first, the comma and space after each kept
    // one but the last, and the white space after the list's last item.
    QByteArray inside;
    const std::vector<int>& items = list->items;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Node& item = layout.node(items[i]);
        if (item.kind == Kind::string && rules.contains(item.text)) {
            removed.append(item.text);
            continue;
        }
        // A kept item brings the text that followed the previous kept one, not the text before
        // itself. With [a, b, c] and b removed, c takes the ", " between a and b, which gives [a,
        // c]. The index *previous + 1 is at most i, so it stays inside the list.
        inside += previous ? between(bytes, layout.node(items[*previous]).end, layout.node(items[*previous + 1]).begin)
                           : between(bytes, list->begin + 1, layout.node(items.front()).begin);
        inside += between(bytes, item.begin, item.end);
        previous = i;
    }
    if (removed.isEmpty())
        return bytes;
    // When no item is kept the white space goes as well, and the list becomes "[]".
    if (previous)
        inside += between(bytes, layout.node(items.back()).end, list->end - 1);
    return bytes.left(list->begin + 1) + inside + bytes.sliced(list->end - 1);
}

// Works from the outside in, writing a missing level together with what it holds. A level of
// another kind is refused, since a second member of that name would override the one there.
Result<QByteArray> with(const QByteArray& bytes, const JsonLayout& layout, const QStringList& rules)
{
    using Outcome = Result<QByteArray>;
    if (layout.root().kind != Kind::object)
        return Outcome::failure(QStringLiteral("the settings are not a JSON object"));
    const Node* permissions = permissionsOf(layout);
    if (!permissions)
        return Outcome::success(withMember(bytes, layout, layout.root(), permissionsKey,
                                           '{' + quoted(allowKey) + ": [" + quotedList(rules, ", ") + "]}"));
    if (permissions->kind != Kind::object)
        return Outcome::failure(QStringLiteral("“permissions” is not an object"));
    // "permissions" is known to be an object here, so null can only mean that "allow" is missing.
    const Node* list = allowOf(layout);
    if (!list)
        return Outcome::success(withMember(bytes, layout, *permissions, allowKey, '[' + quotedList(rules, ", ") + ']'));
    if (list->kind != Kind::array)
        return Outcome::failure(QStringLiteral("“allow” is not a list"));
    return Outcome::success(withItems(bytes, layout, *list, rules));
}

} // namespace tavrin::AllowListText
