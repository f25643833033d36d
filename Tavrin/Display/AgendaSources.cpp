/*
 * Gathers the appointments of the coming window from calendar files and from the Evolution service
 * into one reading. Paths are collected first, then each file is read and expanded under one
 * budget shared by the whole reading, and the merged list is narrowed by AgendaText::select at the
 * very end. Because that budget is shared, what is read earlier leaves less for what follows. The
 * stored access answer guards only the path that finds calendars by itself; a caller that names
 * its paths is not asked.
 */
#include "Tavrin/Display/AgendaSources.h"

#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaText.h"
#include "Tavrin/Display/EvolutionCalendars.h"
#include "common/BoundedRead.h"
#include "common/Defaults.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::AgendaSources {

namespace {

// A calendar export of many years stays well below this.
constexpr qint64 calendarCap = qint64(64) << 20;

QStringList filesIn(const QString& folder, const QString& pattern)
{
    QStringList found;
    for (const QFileInfo& info : QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Readable, QDir::Name))
        found << info.filePath();
    return found;
}

QString evolutionFolder()
{
    // The folder is a sibling of the support folder: with /data/app as support folder this gives
    // /data/evolution/calendar.
    return QFileInfo(locations::supportDir()).path() + QStringLiteral("/evolution/calendar");
}

// Evolution's folder holds the service's local calendars, a turned-off one too: where the service
// answers, it alone speaks for them.
QStringList withoutEvolutionFolder(QStringList paths)
{
    // The closing slash keeps a neighbour such as calendar-old from matching the prefix. Plain
    // text comparison suffices because files() builds its paths from the same evolutionFolder().
    const QString folder = evolutionFolder() + u'/';
    paths.removeIf([&folder](const QString& path) { return path.startsWith(folder); });
    return paths;
}

AgendaReading appointmentsIn(const QStringList& paths, const QDateTime& now, const QStringList& ownAddresses,
                             const LocalCalendar& calendar, const AgendaCalendarFile::Budgets& budgets,
                             RecurrenceBudget& whole)
{
    AgendaReading reading;
    const QDateTime last = now.addSecs(AgendaText::windowSeconds);
    for (const QString& path : paths) {
        const std::optional<QByteArray> bytes = tavrin::files::readAll(path, calendarCap);
        // A file that gives no bytes is passed over without a note, and the others are still read.
        if (!bytes)
            continue;
        reading.add(AgendaCalendarFile::appointments(*bytes, now, last, ownAddresses, calendar, budgets, &whole),
                    QFileInfo(path).fileName());
    }
    return reading;
}

AgendaReading selected(AgendaReading reading, const QDateTime& now)
{
    // Selects once over the merged list, so callers must join their sources first; the notes pass
    // through unchanged.
    reading.appointments = AgendaText::select(std::move(reading.appointments), now);
    return reading;
}

} // namespace

const QString& accessKey()
{
    static const QString key = QStringLiteral("agenda.calendarAccess");
    return key;
}

bool accessGranted()
{
    return Defaults::standard().value(accessKey()).toBool(false);
}

Result<void> grantAccess()
{
    return Defaults::standard().store(accessKey(), true);
}

QStringList files()
{
    QStringList found = filesIn(locations::supportDir() + QStringLiteral("/calendars"), QStringLiteral("*.ics"));
    for (const QFileInfo& source : QDir(evolutionFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        found << filesIn(source.filePath(), QStringLiteral("calendar.ics"));
    // Sorting by full path fixes the order in which files draw on the shared budget, and so which
    // are cut first when it runs out.
    std::sort(found.begin(), found.end());
    return found;
}

AgendaReading upcoming(const QDateTime& now, const QStringList& ownAddresses, const LocalCalendar& calendar)
{
    if (!accessGranted())
        return {};
    const AgendaCalendarFile::Budgets budgets;
    RecurrenceBudget whole(budgets.reading);
    std::optional<EvolutionCalendars::Reading> evolution = EvolutionCalendars::read(
        now, now.addSecs(AgendaText::windowSeconds), ownAddresses, calendar, EvolutionCalendars::usualWait, &whole);
    // No value means the service gave no reading, so Evolution's own files are read too. An empty
    // reading still counts as an answer and keeps them out, which avoids listing their events
    // twice.
    if (!evolution)
        return selected(appointmentsIn(files(), now, ownAddresses, calendar, budgets, whole), now);
    AgendaReading reading = std::move(*evolution);
    const AgendaReading fromFiles = appointmentsIn(withoutEvolutionFolder(files()), now, ownAddresses, calendar,
                                                   budgets, whole);
    reading.appointments.insert(reading.appointments.end(), fromFiles.appointments.begin(),
                                fromFiles.appointments.end());
    // These notes already carry their file's name from appointmentsIn.
    reading.notes << fromFiles.notes;
    return selected(std::move(reading), now);
}

AgendaReading upcomingIn(const QStringList& paths, const QDateTime& now, const QStringList& ownAddresses,
                         const LocalCalendar& calendar, const AgendaCalendarFile::Budgets& budgets)
{
    RecurrenceBudget whole(budgets.reading);
    return selected(appointmentsIn(paths, now, ownAddresses, calendar, budgets, whole), now);
}

} // namespace tavrin::AgendaSources
