/*
 * Turns project and repository records into the text that the system turn carries, and finds in an
 * answer the projects it names. The table orders the projects and writes one line for each; the
 * remote block sorts repositories into three groups that draw in turn on one shared allowance of
 * names. The lookup works the other way, from text back to rows. The functions keep no state, and
 * the current time comes in as an argument.
 */
#include "Tavrin/Chat/RovivoKnowledge.h"

#include "Tavrin/Lifecycle/ResonanceTexts.h"
#include "Tavrin/Records/ScoreOrReport.h"
#include "common/Text.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tavrin::RovivoKnowledge {

namespace {

// A dash marks a missing value, so that it does not read as a real 0.
QString cell(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("—");
}

std::optional<QString> visionOf(const WibbeltData& data)
{
    if (data.report && data.report->vision)
        return data.report->vision;
    return data.scoring.aiNote;
}

// A row without data still gets a full line, "- NAME | STAGE | gem — | impact — | effort — | idle
// —d | —". With favourite 2 and retired set, the flags read "fav2,retired". Line breaks in the
// vision become spaces, since the table has one line per project.
QString line(const FolderCache& row)
{
    const WibbeltData data = row.data.value_or(WibbeltData{});
    const bool known = row.data.has_value();
    QStringList flags;
    if (known && data.favorite)
        flags << QStringLiteral("fav") + QString::number(*data.favorite);
    if (known && data.retired.value_or(false))
        flags << QStringLiteral("retired");
    QString vision = known ? visionOf(data).value_or(QString()) : QString();
    vision.replace(u'\n', u' ');
    const QString shownVision = known && visionOf(data) ? text::graphemePrefix(vision, visionCharacters)
                                                        : QStringLiteral("—");
    return QStringLiteral("- ") + row.displayName + QStringLiteral(" | ") + ResonanceTexts::tierLabel(row.tier())
        + QStringLiteral(" | gem ") + cell(known ? row.gemScore() : std::nullopt) + QStringLiteral(" | impact ")
        + cell(known ? scoreOrReport(data, &WibbeltScore::impact) : std::nullopt) + QStringLiteral(" | effort ")
        + cell(known ? scoreOrReport(data, &WibbeltScore::effortToComplete) : std::nullopt) + QStringLiteral(" | idle ")
        + cell(known ? data.git.staleDays : std::nullopt) + u'd'
        + (flags.isEmpty() ? QString() : QStringLiteral(" | ") + flags.join(u',')) + QStringLiteral(" | ")
        + shownVision;
}

// Hyphen and underscore count as parts of a word, so in "atlas-web" the name "atlas" does not
// stand alone: the character after it is a hyphen.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// Whether the characters either side of [start, end) are no word characters (or none).
bool standsAlone(const QString& text, qsizetype start, qsizetype end)
{
    return (start == 0 || !isWordCharacter(text[start - 1])) && (end >= text.size() || !isWordCharacter(text[end]));
}

} // namespace

QString portfolioTable(const std::vector<FolderCache>& rows)
{
    std::vector<const FolderCache*> ordered;
    for (const FolderCache& row : rows)
        ordered.push_back(&row);
    // A missing favourite counts as 0, a missing gem as -1, so a project with gem 0 comes before
    // one without a score. The favourite decides first: favourite 1 with gem 20 precedes favourite
    // 0 with gem 90.
    const auto favourite = [](const FolderCache* row) { return row->data ? row->data->favorite.value_or(0) : 0; };
    const auto gem = [](const FolderCache* row) { return row->data ? row->gemScore().value_or(-1) : -1; };
    std::stable_sort(ordered.begin(), ordered.end(), [&](const FolderCache* a, const FolderCache* b) {
        return favourite(a) != favourite(b) ? favourite(a) > favourite(b) : gem(a) > gem(b);
    });
    QStringList lines;
    for (const FolderCache* row : ordered)
        lines << line(*row);
    return lines.join(u'\n');
}

QString remoteBlock(const std::vector<GitHubRepo>& repos, qsizetype cap, const QDateTime& now)
{
    QStringList active;
    QStringList dormant;
    QStringList archived;
    // Archived wins over any push date, and a repository without a push date counts as active. The
    // division drops part days: 90 days and 23 hours give 90, still active, and 91 full days are
    // dormant.
    for (const GitHubRepo& repo : repos) {
        if (repo.isArchived)
            archived << repo.name;
        else if (!repo.pushedAt || repo.pushedAt->secsTo(now) / 86'400 <= 90)
            active << repo.name;
        else
            dormant << repo.name;
    }
    qsizetype left = cap;
    QStringList lines;
    // Each group takes what the earlier ones left. With a cap of 400 and 300 active, 150 dormant
    // and 20 archived names, active takes 300, dormant takes 100 and ends in "… +50 more", and
    // archived gets no line. The closing line then counts 470 - 400 = 70 names, the 50 included.
    const auto writeGroup = [&](const QString& label, QStringList names) {
        if (names.isEmpty() || left < 1)
            return;
        names.sort();
        const qsizetype taken = std::min(left, names.size());
        left -= taken;
        QString written = label + QStringLiteral(" (") + QString::number(names.size()) + QStringLiteral("): ")
            + names.mid(0, taken).join(QStringLiteral(", "));
        if (taken < names.size())
            written += QStringLiteral(" … +") + QString::number(names.size() - taken) + QStringLiteral(" more");
        lines << written;
    };
    writeGroup(QStringLiteral("active"), active);
    writeGroup(QStringLiteral("dormant"), dormant);
    writeGroup(QStringLiteral("archived"), archived);
    const qsizetype omitted = qsizetype(repos.size()) - (cap - left);
    if (omitted > 0)
        lines << QStringLiteral("(") + QString::number(omitted) + QStringLiteral(" more names left out)");
    return lines.join(u'\n');
}

std::vector<FolderCache> referencedProjects(const QString& text, const std::vector<FolderCache>& rows)
{
    const QString lowered = text.toLower();
    std::vector<const FolderCache*> candidates;
    for (const FolderCache& row : rows)
        candidates.push_back(&row);
    // The order decides which names get the few places when more of them match, and it is also the
    // order of the result.
    std::stable_sort(candidates.begin(), candidates.end(), [](const FolderCache* a, const FolderCache* b) {
        return text::graphemeCount(a->displayName) > text::graphemeCount(b->displayName);
    });
    std::vector<FolderCache> found;
    QSet<QUuid> ids;
    for (const FolderCache* row : candidates) {
        if (qsizetype(found.size()) >= maxReferenced)
            break;
        const QString name = row->displayName.toLower();
        if (text::graphemeCount(name) < 3)
            continue;
        // Search and boundary check both use the lowered text, because lowering can change a
        // string's length and so shift positions.
        const qsizetype at = lowered.indexOf(name);
        if (at < 0 || !standsAlone(lowered, at, at + name.size()) || ids.contains(row->id))
            continue;
        ids.insert(row->id);
        found.push_back(*row);
    }
    return found;
}

} // namespace tavrin::RovivoKnowledge
