/*
 * Turns cached projects into searchable documents: sourceOf() gathers the texts of a record,
 * documentOf() joins them with the project's own documents and normalizes the result, and
 * buildDocs() does this for each source, keyed by path.
 */
#include "Tavrin/Store/PortfolioSearch.h"

#include "common/Cancelled.h"

namespace tavrin::portfolioSearch {

namespace {

// Skips an absent text; one that is present but empty is still added.
void appendPresent(QStringList& pieces, const std::optional<QString>& piece)
{
    if (piece)
        pieces << *piece;
}

// Name "Export", detail "PDF" and tag "cli" become "Export · PDF · cli".
QString capabilityPiece(const Capability& capability)
{
    QStringList parts{capability.name, capability.detail};
    for (const QString& tag : capability.tags)
        parts << tag;
    return parts.join(QStringLiteral(" · "));
}

QString firstNonEmpty(std::initializer_list<std::optional<QString>> candidates, const QString& fallback)
{
    for (const std::optional<QString>& candidate : candidates)
        if (candidate && !candidate->isEmpty())
            return *candidate;
    return fallback;
}

} // namespace

SearchSource sourceOf(const FolderCache& row)
{
    // A row without data can still be found by name and path, with a dash as its summary.
    SearchSource source{row.path, row.displayName, {}, QStringLiteral("—")};
    if (!row.data)
        return source;
    const WibbeltData& data = *row.data;
    const std::optional<ReEntryReport>& report = data.report;
    appendPresent(source.pieces, data.scoring.aiNote);
    if (report) {
        appendPresent(source.pieces, report->vision);
        appendPresent(source.pieces, report->aiNote);
        appendPresent(source.pieces, report->aiSuggestion);
        appendPresent(source.pieces, report->reEntryAction);
    }
    appendPresent(source.pieces, data.git.lastCommitMessage);
    if (report && report->capabilities)
        for (const Capability& capability : *report->capabilities)
            source.pieces << capabilityPiece(capability);
    // An empty vision counts as missing here, so the score note is tried next and the dash stays
    // only when both are absent or empty.
    source.summary = firstNonEmpty({report ? report->vision : std::nullopt, data.scoring.aiNote}, source.summary);
    return source;
}

std::vector<SearchSource> sourcesOf(const std::vector<FolderCache>& cache)
{
    std::vector<SearchSource> sources;
    sources.reserve(cache.size());
    for (const FolderCache& row : cache)
        sources.push_back(sourceOf(row));
    return sources;
}

ProjectSearch::Doc documentOf(const SearchSource& source, const QString& docsText)
{
    // All parts are joined before normalizing, so names, paths and document text are folded by the
    // same rules.
    const QStringList parts = QStringList{source.displayName, source.path} + source.pieces + QStringList{docsText};
    return ProjectSearch::Doc::fromNormalized(ProjectSearch::normalize(parts.join(QLatin1Char(' '))));
}

QHash<QString, ProjectSearch::Doc> buildDocs(const std::vector<SearchSource>& sources, const DocReader& read,
                                             std::stop_token stop)
{
    QHash<QString, ProjectSearch::Doc> docs;
    for (const SearchSource& source : sources) {
        // Checked before the blocking read, so a stop spares the remaining reads, but one already
        // begun runs to its end. The exception discards the documents made so far.
        throwIfCancelled(stop);
        docs.insert(source.path, documentOf(source, read(source.path, docLimit)));
    }
    return docs;
}

} // namespace tavrin::portfolioSearch
