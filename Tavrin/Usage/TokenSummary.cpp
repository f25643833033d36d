/*
 * Adds up token entries for today and for the last five hours in one pass, then turns today's sums
 * per folder and per model family into lists with the largest counted sum first.
 */
#include "Tavrin/Usage/TokenSummary.h"

#include "Tavrin/Usage/TranscriptLine.h"

#include <QHash>

#include <algorithm>

namespace tavrin::ClaudeUsage {

Summary summarize(const std::vector<Entry>& entries, const QDateTime& now,
                  const std::function<QString(const QString&)>& projectName, const QTimeZone& zone)
{
    const QDateTime startOfToday = now.toTimeZone(zone).date().startOfDay(zone);
    const QDateTime fiveHoursAgo = now.addSecs(-5 * 3600);
    Summary summary{now, {}, {}, {}, {}};
    QHash<QString, Tally> folders;
    QHash<QString, Tally> families;
    for (const Entry& entry : entries) {
        // The two spans are tested apart because neither contains the other: at 02:00 an entry
        // from 22:00 counts here but not for today, and at 12:00 one from 03:00 counts only for
        // today.
        if (entry.at >= fiveHoursAgo)
            summary.lastFiveHours += entry.tally;
        if (entry.at < startOfToday)
            continue;
        summary.today += entry.tally;
        folders[entry.cwd.value_or(QString())] += entry.tally;
        families[family(entry.model)] += entry.tally;
    }
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        // The empty key gathers the entries without a folder; projectName is not asked about it.
        const QString name = it.key().isEmpty() ? QStringLiteral("no folder") : projectName(it.key());
        summary.byProject.push_back(ProjectTally{name, it.key(), it.value()});
    }
    std::sort(summary.byProject.begin(), summary.byProject.end(),
              [](const ProjectTally& a, const ProjectTally& b) { return a.tally.counted() > b.tally.counted(); });
    for (auto it = families.cbegin(); it != families.cend(); ++it)
        summary.byModel.push_back(NamedTally{it.key(), it.value()});
    sortByCounted(summary.byModel);
    return summary;
}

} // namespace tavrin::ClaudeUsage
