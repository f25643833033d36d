#pragma once

// The words of the tray panel, pure functions of what the store holds: the panel's width for
// the text size, the Decide Today card's offer line and title, the mission line, the storage
// advice and the end-of-day line.

#include "Tavrin/Records/Mission.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::panelTexts {

// 344 for "standard" and any unknown value, 376 for "large", 408 for "extraLarge".
int width(const QString& storedTextSize);

// "2 clear proposals · 3 to delete"; empty when both are 0.
QString offerLine(qsizetype clear, qsizetype deletable);
// "Decide Today · 2 ›", "See Today ›" or "Done for Today ›".
QString cardTitle(qsizetype today, bool more);

// "ready to start", "running", "waiting for approval", ….
QString missionState(Mission::State state);
// "My App: 2/5 · running".
QString missionLabel(const QString& project, const Mission& mission);
// "Mission My App: running — open the monitor".
QString missionAccessibility(const QString& project, const Mission& mission);

// What the storage line needs: the disk report's level (none without a report), whether the
// removal queue works, and the bytes the current advice would free.
struct DiskAdvice {
    enum class Level { ok, knapp, kritisch };
    std::optional<Level> level;
    bool removing = false;
    qint64 adviceBytes = 0;
};
// "Storage low · free up 2.4 GB recommended ›" from 1,000,000,000 bytes of advice on.
std::optional<QString> diskAdviceLine(const DiskAdvice& advice);

// After 16:59 local time: "End of day: Alpha isn’t saved yet" or "End of day: 3 projects
// aren’t saved yet", from the names of the projects left open (none: no line).
std::optional<QString> eveningMenuLine(int localHour, const std::optional<QStringList>& openProjects);

// Whether a showing of the panel brings the end-of-day check up to date: after 16:59 local
// time, unless the last report is at most 15 minutes old.
bool eveningRefreshDue(int localHour, const std::optional<QDateTime>& reportAt, const QDateTime& now);

// "empty", "1 callout", "4 callouts".
QString inboxWord(qsizetype callouts);
// "3 of 7", "3 of 7 · 2 in progress".
QString continuingWord(qsizetype active, qint64 limit, qsizetype inProgress);

} // namespace tavrin::panelTexts
