// Agents' settings files through the strict JSON layout and the allow list's text edits: every
// part lies inside its parent, and taking the first rules out (and putting them back) gives text
// that reads again with exactly the rules meant, every byte outside the list unchanged. The
// permission scan's reader of the same file either finds what it shows, or names the file as
// not read, or the file is a JSON object with nothing to show: it never takes a file it could
// not read for one without rules. Allow entries that are not text are named beside the rest.

#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/AllowListText.h"
#include "Tavrin/Hygiene/JsonLayout.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// Each node's bytes lie within its parent's, its children in order.
void checkSpans(const JsonLayout& layout, const JsonLayout::Node& node, qsizetype size)
{
    check(0 <= node.begin && node.begin < node.end && node.end <= size);
    qsizetype after = node.begin;
    for (const JsonLayout::Member& member : node.members) {
        const JsonLayout::Node& value = layout.node(member.value);
        check(after < member.keyBegin && member.keyBegin < member.keyEnd && member.keyEnd < value.begin);
        check(value.end < node.end);
        after = value.end;
        checkSpans(layout, value, size);
    }
    for (const int item : node.items) {
        const JsonLayout::Node& value = layout.node(item);
        check(after < value.begin && value.end < node.end);
        after = value.end;
        checkSpans(layout, value, size);
    }
}

QStringList readBack(const QByteArray& bytes)
{
    const std::optional<JsonLayout> layout = JsonLayout::read(bytes);
    check(layout.has_value());
    return AllowListText::rules(*layout);
}

void checkScanReader(const QByteArray& bytes)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    QStringList unread;
    const std::optional<AgentRights::Source> source = AgentRights::claude(path, AgentRights::Source::Kind::claudeLocal,
                                                                          QStringLiteral("p"), false, &unread);
    for (const QString& why : unread) {
        const bool fileNotRead = why.startsWith(path + QStringLiteral(" is not read"));
        check(fileNotRead || why.startsWith(path + QStringLiteral(": the allow list's ")));
        check(!(fileNotRead && source));
    }
    if (!source && unread.isEmpty())
        check(QJsonDocument::fromJson(bytes).isObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkScanReader(bytes);
    const std::optional<JsonLayout> layout = JsonLayout::read(bytes);
    if (!layout)
        return 0;
    checkSpans(*layout, layout->root(), bytes.size());
    const QStringList rules = AllowListText::rules(*layout);
    const std::set<QString> taken(rules.begin(), rules.begin() + std::min<qsizetype>(2, rules.size()));
    QStringList removed;
    const QByteArray without = AllowListText::without(bytes, *layout, taken, removed);
    QStringList kept = rules;
    kept.removeIf([&](const QString& rule) { return taken.contains(rule); });
    check(readBack(without) == kept);
    check(removed.size() == rules.size() - kept.size());
    if (!removed.isEmpty()) {
        // Only the list's text changed: what lies before and after it is the same.
        const JsonLayout::Node* permissions = layout->member(layout->root(), u"permissions");
        const JsonLayout::Node* list = layout->member(*permissions, u"allow");
        check(without.size() < bytes.size() && without.startsWith(bytes.left(list->begin + 1))
              && without.endsWith(bytes.sliced(list->end - 1)));
        const JsonLayout again = *JsonLayout::read(without);
        const Result<QByteArray> back = AllowListText::with(without, again, QStringList(taken.begin(), taken.end()));
        check(back.ok());
        check(readBack(*back) == kept + QStringList(taken.begin(), taken.end()));
    }
    return 0;
}
