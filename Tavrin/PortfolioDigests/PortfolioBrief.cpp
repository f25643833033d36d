/*
 * Builds a short text of the best-rated projects and a list of recently revived ones from cached
 * rows. Both functions filter first, so the sorting and formatting after it can dereference the
 * optionals they need.
 */
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"

#include "common/Text.h"

#include <algorithm>

namespace tavrin::portfolioBrief {

namespace {

// The scoring's note comes first, then the report's note, then its vision; with none of them the
// note is empty.
QString noteOf(const WibbeltData& data)
{
    if (data.scoring.aiNote)
        return *data.scoring.aiNote;
    if (data.report && data.report->aiNote)
        return *data.report->aiNote;
    if (data.report && data.report->vision)
        return *data.report->vision;
    return {};
}

qint64 impactOf(const FolderCache& row)
{
    // Needs a row with data, which brief() has checked.
    const WibbeltData& data = *row.data;
    if (data.scoring.impact)
        return *data.scoring.impact;
    if (data.report && data.report->impact)
        return *data.report->impact;
    // Without an impact of its own, the row's gem score stands in.
    return row.gemScore().value_or(0);
}

} // namespace

QString brief(const std::vector<FolderCache>& rows)
{
    // Pointers into the caller's rows avoid copying them and stay valid for this call.
    std::vector<const FolderCache*> rated;
    for (const FolderCache& row : rows) {
        if (row.data && row.gemScore())
            rated.push_back(&row);
    }
    std::stable_sort(rated.begin(), rated.end(),
                     [](const FolderCache* a, const FolderCache* b) { return *a->gemScore() > *b->gemScore(); });
    if (qsizetype(rated.size()) > maxProjects)
        rated.resize(size_t(maxProjects));
    QStringList lines;
    for (const FolderCache* row : rated) {
        lines << QStringLiteral("- ") + row->displayName + QStringLiteral(" — ")
                + text::graphemePrefix(noteOf(*row->data), noteCharacters) + QStringLiteral(" — impact ")
                + QString::number(impactOf(*row));
    }
    return lines.join(u'\n');
}

std::vector<FolderCache> rekindled(const std::vector<FolderCache>& rows)
{
    std::vector<FolderCache> found;
    for (const FolderCache& row : rows) {
        if (!row.data || !row.data->rekindledAt || row.data->retired.value_or(false))
            continue;
        // Exactly 30 days still counts; an unknown age leaves the row out.
        if (row.data->git.staleDays && *row.data->git.staleDays <= 30)
            found.push_back(row);
    }
    std::stable_sort(found.begin(), found.end(), [](const FolderCache& a, const FolderCache& b) {
        return *a.data->rekindledAt > *b.data->rekindledAt;
    });
    return found;
}

} // namespace tavrin::portfolioBrief
