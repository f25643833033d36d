/*
 * Builds the tray panel's words from plain values passed in, without keeping state or reading a
 * clock: the caller supplies the hour and the time. Functions returning an optional give none when
 * their line should not be shown, and the two evening functions share one hour limit so that the
 * line and its refresh start together.
 */
#include "Tavrin/MenuBar/PanelTexts.h"

#include "common/Formatters.h"

namespace tavrin::panelTexts {

namespace {

// Compared with >, so the evening begins at hour 17.
constexpr int lastQuietHour = 16;
constexpr qint64 eveningFreshSeconds = 900;

// Forms the plural by adding an "s", so it suits only words that take one: 1 gives "1 callout", 0
// and 4 give "callouts".
QString counted(qsizetype count, const QString& one)
{
    return QString::number(count) + u' ' + one + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

int width(const QString& storedTextSize)
{
    // The comparison is exact and case-sensitive; "Large" falls through to the standard width.
    if (storedTextSize == QStringLiteral("large"))
        return 376;
    if (storedTextSize == QStringLiteral("extraLarge"))
        return 408;
    return 344;
}

QString offerLine(qsizetype clear, qsizetype deletable)
{
    // A count below 1 adds no part, so the separator appears only between two parts.
    QStringList parts;
    if (clear >= 1)
        parts << counted(clear, QStringLiteral("clear proposal"));
    if (deletable >= 1)
        parts << QString::number(deletable) + QStringLiteral(" to delete");
    return parts.join(QStringLiteral(" · "));
}

QString cardTitle(qsizetype today, bool more)
{
    if (today >= 1)
        return QStringLiteral("Decide Today · ") + QString::number(today) + QStringLiteral(" ›");
    return more ? QStringLiteral("See Today ›") : QStringLiteral("Done for Today ›");
}

QString missionState(Mission::State state)
{
    switch (state) {
    case Mission::State::Planned:
        return QStringLiteral("ready to start");
    case Mission::State::Running:
        return QStringLiteral("running");
    case Mission::State::Gated:
        return QStringLiteral("waiting for approval");
    case Mission::State::Paused:
        return QStringLiteral("paused");
    case Mission::State::Done:
        return QStringLiteral("done");
    case Mission::State::Failed:
        return QStringLiteral("failed");
    case Mission::State::Cancelled:
        return QStringLiteral("cancelled");
    }
    // Reached by a state without a case above, which then shows as empty text. Without a default
    // label the compiler can warn when an enumerator is not handled.
    return {};
}

QString missionLabel(const QString& project, const Mission& mission)
{
    return project + QStringLiteral(": ") + QString::number(mission.greenCount()) + u'/'
        + QString::number(mission.steps.size()) + QStringLiteral(" · ") + missionState(mission.state);
}

QString missionAccessibility(const QString& project, const Mission& mission)
{
    return QStringLiteral("Mission ") + project + QStringLiteral(": ") + missionState(mission.state)
        + QStringLiteral(" — open the monitor");
}

std::optional<QString> diskAdviceLine(const DiskAdvice& advice)
{
    constexpr qint64 largestQuietAdvice = 999'999'999;
    // The level is tested for presence before it is read. Advice of 999,999,999 bytes stays quiet
    // and one byte more shows the line, unless a removal is under way.
    if (!advice.level || *advice.level == DiskAdvice::Level::ok || advice.removing
        || advice.adviceBytes <= largestQuietAdvice)
        return std::nullopt;
    const bool critical = *advice.level == DiskAdvice::Level::kritisch;
    return QStringLiteral("Storage ") + (critical ? QStringLiteral("critical") : QStringLiteral("low"))
        + QStringLiteral(" · free up ") + formatters::byteCount(advice.adviceBytes) + QStringLiteral(" recommended ›");
}

std::optional<QString> eveningMenuLine(int localHour, const std::optional<QStringList>& openProjects)
{
    // A missing list and an empty one both give no line, and front() below relies on the list not
    // being empty.
    if (localHour <= lastQuietHour || !openProjects || openProjects->isEmpty())
        return std::nullopt;
    if (openProjects->size() == 1)
        return QStringLiteral("End of day: ") + openProjects->front() + QStringLiteral(" isn’t saved yet");
    return QStringLiteral("End of day: ") + QString::number(openProjects->size())
        + QStringLiteral(" projects aren’t saved yet");
}

bool eveningRefreshDue(int localHour, const std::optional<QDateTime>& reportAt, const QDateTime& now)
{
    // A report exactly 900 seconds old still counts as fresh, one of 901 is due. A report dated
    // after `now` gives a negative age and counts as fresh too.
    return localHour > lastQuietHour && (!reportAt || reportAt->secsTo(now) > eveningFreshSeconds);
}

QString inboxWord(qsizetype callouts)
{
    return callouts == 0 ? QStringLiteral("empty") : counted(callouts, QStringLiteral("callout"));
}

QString continuingWord(qsizetype active, qint64 limit, qsizetype inProgress)
{
    // The limit is only shown, not enforced: 8 active with a limit of 7 reads "8 of 7".
    QString word = QString::number(active) + QStringLiteral(" of ") + QString::number(limit);
    if (inProgress >= 1)
        word += QStringLiteral(" · ") + QString::number(inProgress) + QStringLiteral(" in progress");
    return word;
}

} // namespace tavrin::panelTexts
