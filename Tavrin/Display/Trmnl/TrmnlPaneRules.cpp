/*
 * Works out what the settings pane may do and show from the values handed in, and keeps no state.
 * moved() asks canMove() first, so one rule governs both the question and the move.
 * focusCandidates() filters, sorts and then cuts a list, while preview() turns the merge variables
 * into finished lines and leaves out those without a value.
 */
#include "Tavrin/Display/Trmnl/TrmnlPaneRules.h"

#include "Tavrin/ReadModel/NameOrder.h"

#include <algorithm>

namespace tavrin::TrmnlPaneRules {

namespace {

constexpr std::size_t candidateLimit = 30;

std::optional<QString> nonEmpty(const QMap<QString, QString>& fields, const QString& key)
{
    const auto found = fields.constFind(key);
    if (found == fields.cend() || found->isEmpty())
        return std::nullopt;
    return *found;
}

} // namespace

bool canMove(const std::vector<TrmnlBlock>& order, TrmnlBlock block, int offset)
{
    if (TrmnlBlocks::fixedPlace(block))
        return false;
    const auto at = std::find(order.begin(), order.end(), block);
    if (at == order.end())
        return false;
    // Signed arithmetic: a step up from the first place gives -1, which the range check below
    // catches, where an unsigned index would wrap round.
    const qsizetype target = qsizetype(at - order.begin()) + offset;
    if (target < 0 || target >= qsizetype(order.size()))
        return false;
    // The block at the target must be movable too, since moved() swaps the two and would otherwise
    // displace a fixed one.
    return !TrmnlBlocks::fixedPlace(order[std::size_t(target)]);
}

std::vector<TrmnlBlock> moved(std::vector<TrmnlBlock> order, TrmnlBlock block, int offset)
{
    if (!canMove(order, block, offset))
        return order;
    // canMove() has shown that the block is present and the target in range, so neither index is
    // checked again. Moving b by 1 in [a, b, c] gives [a, c, b].
    const std::size_t at = std::size_t(std::find(order.begin(), order.end(), block) - order.begin());
    std::swap(order[at], order[std::size_t(qsizetype(at) + offset)]);
    return order;
}

std::vector<SteeringItem> focusCandidates(const std::vector<SteeringItem>& inProgress, const QStringList& focusPaths,
                                          const QString& search)
{
    std::vector<SteeringItem> candidates;
    for (const SteeringItem& row : inProgress)
        if (!focusPaths.contains(row.path) && (search.isEmpty() || row.name.contains(search, Qt::CaseInsensitive)))
            candidates.push_back(row);
    // Sorting comes before the cut, so the 30 rows kept are the first by name, not the first
    // found. Rows that compare equal keep their incoming order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SteeringItem& a, const SteeringItem& b) { return nameOrder::before(a.name, b.name); });
    if (candidates.size() > candidateLimit)
        candidates.resize(candidateLimit);
    return candidates;
}

Preview preview(const QMap<QString, QString>& fields)
{
    Preview shown;
    if (const auto focus = nonEmpty(fields, QStringLiteral("focus")))
        shown.focus = QStringLiteral("Focus: ") + *focus;
    if (auto agenda = nonEmpty(fields, QStringLiteral("agenda")))
        shown.nextUp = QStringLiteral("Next Up: ") + agenda->replace(u'\n', QStringLiteral(" · "));
    // The whole limits line hinges on "claude". The other two fall back to a dash only when their
    // key is missing; an empty value stays empty.
    if (const auto claude = nonEmpty(fields, QStringLiteral("claude")))
        shown.limits = QStringLiteral("Claude ") + *claude + QStringLiteral(" · Codex ")
            + fields.value(QStringLiteral("codex"), QStringLiteral("—")) + QStringLiteral(" · Storage ")
            + fields.value(QStringLiteral("storage"), QStringLiteral("—"));
    for (int slot = 1; slot <= 2; ++slot) {
        const QString prefix = QStringLiteral("section") + QString::number(slot);
        // A slot without a title is skipped, so a lone section2 becomes the first entry.
        if (const auto title = nonEmpty(fields, prefix + QStringLiteral("_title")))
            shown.sections.emplace_back(*title, fields.value(prefix + QStringLiteral("_value")));
    }
    return shown;
}

} // namespace tavrin::TrmnlPaneRules
