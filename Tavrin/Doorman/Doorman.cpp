/*
 * Compares each new project with the known ones and keeps its best match if the score is high
 * enough. The text built by text() is the fallback measure: score() tries the name stems first and
 * turns to word overlap only when they decide nothing. matches() runs this over all pairs, so its
 * cost grows with the product of both list sizes, then removes mirrored pairs and sorts.
 */
#include "Tavrin/Doorman/Doorman.h"

#include "common/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrin::Doorman {

namespace {

constexpr qsizetype readmeLines = 6;
constexpr qsizetype readmeCharacters = 600;
constexpr qsizetype sameNameStem = 4;
constexpr qsizetype almostSameNameStem = 5;

QString trimBlanksAndTabs(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(line.at(start)))
        ++start;
    while (end > start && blank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

// Headings, images, linked badge images and HTML say little about what a project is.
bool isPlainLine(const QString& line)
{
    // Expects a trimmed line; otherwise an indented heading would pass as plain text. An ordinary
    // link starting with "[" is kept.
    return !line.isEmpty() && !line.startsWith(u'#') && !line.startsWith(u'!') && !line.startsWith(u"[!")
        && !line.startsWith(u'<');
}

QString readmeSnippet(const QString& readme)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QStringList kept;
    // A "\r\n" splits into an extra empty piece, which SkipEmptyParts drops, so every line-ending
    // style works.
    for (const QString& piece : readme.split(lineBreak, Qt::SkipEmptyParts)) {
        const QString line = trimBlanksAndTabs(piece);
        if (!isPlainLine(line))
            continue;
        kept.append(line);
        // The limit counts kept lines, so a README that opens with many badges still yields its
        // first prose.
        if (kept.size() == readmeLines)
            break;
    }
    return text::graphemePrefix(kept.join(u' '), readmeCharacters);
}

} // namespace

bool isNew(const std::optional<QDateTime>& firstCommit, const std::optional<QDateTime>& folderCreated,
           const QDateTime& now)
{
    // The first commit wins even over a newer folder date, so a fresh clone of an old repository
    // does not count as new.
    const std::optional<QDateTime> reference = firstCommit ? firstCommit : folderCreated;
    return reference && reference->secsTo(now) <= newnessWindowSeconds;
}

QString text(const QString& name, const std::optional<QString>& readme, const std::optional<QString>& note,
             const std::optional<QString>& vision)
{
    QStringList parts;
    for (const QString& part :
         {name, readmeSnippet(readme.value_or(QString())), note.value_or(QString()), vision.value_or(QString())}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(". "));
}

Match score(const Doc& fresh, const Doc& candidate, const Measures& measures)
{
    Match match{fresh.id, fresh.name, fresh.path, candidate.id, candidate.name, 0, QString()};
    const QString a = measures.nameStem(fresh.name);
    const QString b = measures.nameStem(candidate.name);
    // The length floors keep short stems from matching by chance: equal stems of three characters
    // fall through to the text comparison. The almost-same rule needs five characters in the
    // shorter stem, as with "tavri" and "tavrin".
    if (a.size() >= sameNameStem && a == b) {
        match.score = 1.0;
        match.reason = QStringLiteral("same name");
    } else if (std::min(a.size(), b.size()) >= almostSameNameStem && (a.startsWith(b) || b.startsWith(a))) {
        match.score = 0.9;
        match.reason = QStringLiteral("almost the same name");
    } else {
        const double similarity = measures.tokenSimilarity(fresh.text, candidate.text);
        // Doubling stretches the overlap towards the name scores: 0.2 becomes 0.4 and stays
        // unreported, 0.25 becomes 0.5 and is reported, and 0.5 or more is capped at 1.0.
        match.score = std::min(2.0 * similarity, 1.0);
        match.reason = QStringLiteral("similar description");
    }
    return match;
}

std::vector<Match> matches(const std::vector<Doc>& fresh, const std::vector<Doc>& all, const QSet<QString>& dismissed,
                           const Measures& measures)
{
    std::vector<Match> found;
    for (const Doc& newDoc : fresh) {
        if (dismissed.contains(newDoc.path))
            continue;
        std::optional<Match> best;
        for (const Doc& candidate : all) {
            // A new project may also be listed in `all`; without this check it could match itself
            // with a full score.
            if (candidate.id == newDoc.id)
                continue;
            Match scored = score(newDoc, candidate, measures);
            // Only a higher score replaces, so on a tie the candidate listed first stays.
            if (!best || scored.score > best->score)
                best = std::move(scored);
        }
        if (best && best->score >= leastReportedScore)
            found.push_back(std::move(*best));
    }

    // Two new projects that resemble each other are named once, by the one that came first.
    std::vector<Match> kept;
    for (Match& match : found) {
        // Only exact mirrors go: after A with B, the pair B with A is dropped, but B with C stays.
        const bool mirrored = std::any_of(kept.begin(), kept.end(), [&](const Match& earlier) {
            return earlier.newId == match.otherId && earlier.otherId == match.newId;
        });
        if (!mirrored)
            kept.push_back(std::move(match));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Match& a, const Match& b) { return a.score > b.score; });
    return kept;
}

} // namespace tavrin::Doorman
