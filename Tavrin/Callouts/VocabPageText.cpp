/*
 * Works out the vocabulary page's rows, its search and its texts from the values passed in, and
 * keeps no state. Both sides of the search go through the same squashing, the project's words in
 * searchText() and the query in searchKey(), so that matches() needs only a plain search for one
 * in the other. rows() can apply this itself, or the page can call the three functions for its own
 * filter. Both confirmation messages take their number of calls from aiCalls().
 */
#include "Tavrin/Callouts/VocabPageText.h"

#include "Tavrin/Callouts/ZurufRouter.h"

#include <QCollator>

#include <algorithm>

namespace tavrin::vocabPage {

namespace {

// Used only for the number of calls named in the texts. It is right only as long as
// ProjectVocabulary::batches() cuts batches of the same size.
constexpr qsizetype batchSize = 25;

} // namespace

std::vector<Row> rows(const std::vector<FolderCache>& folders, const QMap<QString, ParaBook::Vocab>& vocab,
                      const QString& query)
{
    const QString key = searchKey(query);
    std::vector<Row> kept;
    for (const FolderCache& folder : folders) {
        const auto entry = vocab.constFind(folder.path);
        const ParaBook::Vocab* words = entry == vocab.cend() ? nullptr : &entry.value();
        // An empty key skips the search altogether, so no search text is built for a full list.
        if (!key.isEmpty() && !matches(searchText(folder.displayName, words), key))
            continue;
        kept.push_back({folder.path, folder.displayName, note(words)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kept.begin(), kept.end(),
                     [&collator](const Row& a, const Row& b) { return collator.compare(a.name, b.name) < 0; });
    return kept;
}

QString searchText(const QString& name, const ParaBook::Vocab* entry)
{
    QStringList haystack{name};
    if (entry)
        haystack << entry->aliases << entry->tags;
    return ZurufRouter::squash(haystack.join(u' '));
}

QString searchKey(const QString& query)
{
    return ZurufRouter::squash(query);
}

bool matches(const QString& searchText, const QString& key)
{
    return searchText.contains(key);
}

// An entry without words is not the same as no entry: the first gives "—", the second "none yet".
// No aliases and the tag t1 give "— · t1"; aliases a and b without tags give "a, b".
QString note(const ParaBook::Vocab* entry)
{
    if (!entry)
        return QStringLiteral("none yet");
    QString text = entry->aliases.isEmpty() ? QStringLiteral("—") : entry->aliases.join(QStringLiteral(", "));
    if (!entry->tags.isEmpty())
        text += QStringLiteral(" · ") + entry->tags.join(QStringLiteral(", "));
    return text;
}

// Rounds up to whole batches: 25 projects give 49 / 25 = 1, 26 give 50 / 25 = 2, and none give 24
// / 25 = 0.
qsizetype aiCalls(qsizetype projects)
{
    return (projects + batchSize - 1) / batchSize;
}

QString recreateTitle(qsizetype projects)
{
    return QStringLiteral("Recreate the project vocabulary for all %1 projects?").arg(projects);
}

QString recreateMessage(qsizetype projects)
{
    return QStringLiteral("%1 AI calls from your Claude subscription, three at a time. You can cancel any time; "
                          "what’s done stays.")
        .arg(aiCalls(projects));
}

QString missingTitle(qsizetype missing)
{
    return QStringLiteral("Create project vocabulary for %1 projects?").arg(missing);
}

QString missingMessage(qsizetype missing)
{
    return QStringLiteral("Tavrin asks Claude for short names, synonyms and tags, so Callouts from the iPhone find the "
                          "right project. That is %1 AI calls from your Claude subscription, three at a time — a few "
                          "minutes, depending on the amount. You can cancel at any time; what is done stays. Without "
                          "this run the Rovivo Service fills it in bit by bit.")
        .arg(aiCalls(missing));
}

QString progressText(const VocabProgress& progress, const QDateTime& now)
{
    QString text = QStringLiteral("%1 of %2").arg(progress.done).arg(progress.total);
    if (const std::optional<qint64> minutes = progress.minutesLeft(now))
        text += QStringLiteral(" · about %1 min left").arg(*minutes);
    return text;
}

} // namespace tavrin::vocabPage
