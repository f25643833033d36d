/*
 * Prepares a project's callouts for display in two steps: listed filters and sorts them, then
 * lines turns that result into rows without changing the order. heading takes only the count, so
 * the caller must pass the number of listed callouts, not of all.
 */
#include "Tavrin/Callouts/ProjectCallouts.h"

#include "Tavrin/Callouts/CalloutText.h"
#include "common/Formatters.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::ProjectCallouts {

std::vector<Find> listed(const std::vector<Find>& finds)
{
    std::vector<Find> open;
    std::copy_if(finds.begin(), finds.end(), std::back_inserter(open),
                 [](const Find& find) { return !find.isClosed(); });
    // A callout without a type counts as no problem. A note from 10:00, a problem from 9:00 and a
    // note from 11:00 come out as 9:00, 11:00, 10:00; equal times keep the store's order.
    std::stable_sort(open.begin(), open.end(), [](const Find& a, const Find& b) {
        const bool aProblem = a.type == ZurufType::Problem;
        const bool bProblem = b.type == ZurufType::Problem;
        if (aProblem != bProblem)
            return aProblem;
        return a.capturedAt > b.capturedAt;
    });
    return open;
}

std::optional<QString> recognizedLine(const QString& name, const std::optional<ParaBook::Vocab>& vocab)
{
    if (!vocab)
        return std::nullopt;
    // The name always leads, so an entry without aliases still gives a full line.
    QString line = QStringLiteral("Recognized as: ") + (QStringList{name} + vocab->aliases).join(QStringLiteral(", "));
    if (!vocab->tags.isEmpty())
        line += QStringLiteral(" · Tags: ") + vocab->tags.join(QStringLiteral(", "));
    return line;
}

QString lineText(const Find& find)
{
    const QString label = find.type ? CalloutText::typeLabel(find.type) : QStringLiteral("Note");
    return label + QStringLiteral(": ") + CalloutText::rowWords(find.title.value_or(find.rawValue));
}

QString heading(std::size_t count)
{
    return count == 0 ? QStringLiteral("Callouts") : QStringLiteral("Callouts · ") + QString::number(count);
}

std::vector<Line> lines(const std::vector<Find>& listed, const QDateTime& now)
{
    std::vector<Line> lines;
    for (const Find& find : listed)
        lines.push_back({QStringLiteral("callout:") + find.id.toString(QUuid::WithoutBraces), lineText(find),
                         formatters::relativeNamed(find.capturedAt, now).trimmed(), CalloutText::route(find.id)});
    return lines;
}

} // namespace tavrin::ProjectCallouts
