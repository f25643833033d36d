#include "Tavrin/Store/PortfolioSearch.h"

#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Cancelled.h"
#include "common/Text.h"

namespace tavrin::portfolioSearch {

namespace {

void appendPresent(QStringList& pieces, const std::optional<QString>& piece)
{
    if (piece)
        pieces << *piece;
}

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

// The documents on one line: each line break (a CR LF pair counting as one) becomes a space.
QString onOneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

SearchSource sourceOf(const FolderCache& row)
{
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
    const QStringList parts = QStringList{source.displayName, source.path} + source.pieces + QStringList{docsText};
    return ProjectSearch::Doc::fromNormalized(ProjectSearch::normalize(parts.join(QLatin1Char(' '))));
}

QHash<QString, ProjectSearch::Doc> buildDocs(const std::vector<SearchSource>& sources, const DocReader& read,
                                             std::stop_token stop)
{
    QHash<QString, ProjectSearch::Doc> docs;
    for (const SearchSource& source : sources) {
        throwIfCancelled(stop);
        docs.insert(source.path, documentOf(source, read(source.path, docLimit)));
    }
    return docs;
}

QString promptLine(const SearchSource& source, const QString& docsText)
{
    QString line = QStringLiteral("- ") + source.displayName + QStringLiteral(": ")
        + text::graphemePrefix(source.summary, promptSummaryChars);
    const QString docs = text::graphemePrefix(onOneLine(docsText), promptDocChars);
    if (!docs.isEmpty())
        line += QStringLiteral(" | Docs: ") + docs;
    return line;
}

QString projectList(const std::vector<SearchSource>& sources, const DocReader& read)
{
    QStringList lines;
    for (const SearchSource& source : sources)
        lines << promptLine(source, read(source.path, promptDocLimit));
    return lines.join(QLatin1Char('\n'));
}

QString aiSearchPrompt(qsizetype projectCount, const QString& query, const QString& projectList)
{
    return QStringLiteral("The user is searching their ") + QString::number(projectCount)
        + QStringLiteral(" projects for something they only vaguely remember: “") + query
        + QStringLiteral("”. Working titles, topics and purpose may be named differently from the folder name. "
                         "Name at most 5 projects that could really match, the most likely first; when in doubt, "
                         "fewer.\n\nProjects (name: short description | start of its own docs):\n")
        + projectList
        + QStringLiteral("\n\nReturn ONLY this JSON (no Markdown):\n"
                         "{\"treffer\":[{\"name\":\"<exact name>\",\"warum\":\"<one short sentence in English>\"}]}");
}

QString aiSearchModel(const WibbeltConfig& config)
{
    if (config.aiProvider == QLatin1String("claude"))
        return QStringLiteral("haiku");
    return ScanStore::fastModel(config);
}

std::optional<AISearchAnswer> parseAnswer(const QString& text)
{
    return JSONRepair::decode<AISearchAnswer>(text);
}

std::vector<AISearchHit> matchHits(const AISearchAnswer& answer, const std::vector<FolderCache>& cache)
{
    QHash<QString, QString> pathByName;
    for (const FolderCache& row : cache) {
        const QString name = row.displayName.toLower();
        if (!pathByName.contains(name))
            pathByName.insert(name, row.path);
    }
    std::vector<AISearchHit> hits;
    for (const AISearchAnswer::Match& match : answer.treffer) {
        const auto found = pathByName.constFind(match.name.toLower());
        if (found == pathByName.constEnd())
            continue;
        const bool known = std::any_of(hits.begin(), hits.end(),
                                       [&](const AISearchHit& hit) { return hit.path == *found; });
        if (!known)
            hits.push_back({*found, match.warum});
    }
    return hits;
}

QString resultStatus(const QString& query, qsizetype hitCount)
{
    if (hitCount == 0)
        return QStringLiteral("🔎 The AI found nothing for “") + query + QStringLiteral("” either");
    return QStringLiteral("🔎 The AI found ") + QString::number(hitCount) + QStringLiteral(" for “") + query
        + QStringLiteral("”");
}

} // namespace tavrin::portfolioSearch
