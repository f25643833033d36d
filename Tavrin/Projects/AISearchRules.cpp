/*
 * Holds the text work on both sides of the AI request. On the way out, the projects become one
 * line apiece, those lines go into the prompt, and a model is picked for the configured provider.
 * On the way back, the reply is decoded, its names are looked up among the cached folders, and the
 * hit count becomes a status text.
 */
#include "Tavrin/Projects/AISearchRules.h"

#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::aiSearchRules {

namespace {

// The documents on one line: each line break (a CR LF pair counting as one) becomes a space.
QString onOneLine(QString text)
{
    // The pair has to go first: replaced one by one, "a\r\nb" would end up with two spaces instead
    // of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

QString promptLine(const SearchSource& source, const QString& docsText)
{
    QString line = QStringLiteral("- ") + source.displayName + QStringLiteral(": ")
        + text::graphemePrefix(source.summary, promptSummaryChars);
    // Line breaks are removed before the cut, so the limit counts the characters that are really
    // sent and a project stays on one line of the list.
    const QString docs = text::graphemePrefix(onOneLine(docsText), promptDocChars);
    if (!docs.isEmpty())
        line += QStringLiteral(" | Docs: ") + docs;
    return line;
}

QString projectList(const std::vector<SearchSource>& sources, const portfolioSearch::DocReader& read)
{
    QStringList lines;
    // The reader is called here once per project, one after the other, so the time this takes
    // grows with the portfolio.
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
    // Lower-cased display name to path. Names in the answer are lower-cased the same way before
    // the lookup.
    QHash<QString, QString> pathByName;
    for (const FolderCache& row : cache) {
        const QString name = row.displayName.toLower();
        // QHash::insert would overwrite an existing entry, so this test is what lets the earlier
        // cache row keep a shared name.
        if (!pathByName.contains(name))
            pathByName.insert(name, row.path);
    }
    std::vector<AISearchHit> hits;
    for (const AISearchAnswer::Match& match : answer.treffer) {
        const auto found = pathByName.constFind(match.name.toLower());
        if (found == pathByName.constEnd())
            continue;
        // Repeats are recognised by path, not by the spelling in the answer: "Foo" followed by
        // "foo" gives one hit, with the reason that came first.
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

} // namespace tavrin::aiSearchRules
