/*
 * Words the disk's figures, levels and states for rows, cards, chips, questions and notifications.
 * The functions keep no changing state: figures, states and the current time come in as arguments,
 * so the same input gives the same text. Small ones feed larger ones, as bytes() does nearly
 * everywhere and areaLine() does for the row and the page heading. Where a card or row would have
 * nothing to say, the function returns nullopt and the caller shows none.
 */
#include "Tavrin/Disk/DiskText.h"

#include "common/Formatters.h"
#include "common/PlatformText.h"
#include "common/Text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavrin::diskText {

namespace {

// The removal's "path (reason)" – after "not all removed: ", before " and 2 more" – turned round.
QString reasonFirst(const QString& text)
{
    // Compiled once and kept. From "not all removed: /srv/x (busy) and 2 more" it captures the
    // lead-in, the path, the reason and the rest, and the result reads "not all removed: busy —
    // /srv/x and 2 more". The path has to start with a slash.
    static const QRegularExpression pathFirst(
        QStringLiteral("^(not all removed: )?(/.+?) \\((.+)\\)( and \\d+ more)?$"));
    constexpr qsizetype reasonRoom = 40;
    constexpr qsizetype pathHead = 8;
    constexpr qsizetype pathTail = 19;
    const QRegularExpressionMatch found = pathFirst.match(text);
    // A text of another shape is not turned round, just cut to the room a reason gets.
    if (!found.hasMatch())
        return text::cut(text, reasonRoom);
    const QString path = found.captured(2);
    qsizetype head = pathHead;
    qsizetype tail = pathTail;
    // Never half a character: a pair of surrogates stays whole on either side of the cut.
    if (path.size() > head && path.at(head - 1).isHighSurrogate())
        ++head;
    // The head above grows by one to take in the second half of a pair, while the tail drops a
    // second half whose first lies in the cut.
    if (path.size() > tail && path.at(path.size() - tail).isLowSurrogate())
        --tail;
    // Head, ellipsis and tail make 8 + 1 + 19 = 28 units. A path of up to 28 stays whole, as
    // cutting would not shorten it; one of 29 or more keeps its start and its end.
    const QString shortPath = path.size() <= head + tail + 1 ? path
                                                             : path.left(head) + QStringLiteral("…") + path.right(tail);
    // The groups for the lead-in and the rest are empty when they did not match, so they can be
    // added without a test.
    return found.captured(1) + text::cut(found.captured(3), reasonRoom) + QStringLiteral(" — ") + shortPath
        + found.captured(4);
}

} // namespace

QString bytes(qint64 count)
{
    // Zero is worded here and does not reach the formatter.
    return count == 0 ? QStringLiteral("0 B") : formatters::byteCount(count);
}

QString areaLine(DiskArea area, bool fullAccess)
{
    // The access flag changes only the text for unsichtbar. The switch has no default, so a
    // compiler can point out an area added later; the empty text at the end covers values outside
    // the enumeration.
    switch (area) {
    case DiskArea::unsichtbar:
        return fullAccess ? QStringLiteral("what no folder explains: file system reserve, files still held open, "
                                           "folders that could not be read")
                          : QStringLiteral("folders Tavrin may not read · their owners can open them");
    case DiskArea::projekte:
        return QStringLiteral("your repos in the watch folders");
    case DiskArea::werkzeuge:
        return QStringLiteral("toolchains, package caches, Android, containers");
    case DiskArea::agenten:
        return QStringLiteral("Claude, Codex, Hermes — sessions and runtimes");
    case DiskArea::modelle:
        return QStringLiteral("Ollama, Hugging Face, LM Studio");
    case DiskArea::geschuetzt:
        return QStringLiteral("Pictures, Videos, Music, Documents, Downloads, Trash — show only");
    case DiskArea::system:
        return QStringLiteral("Linux itself, logs, swap");
    case DiskArea::programme:
        return QStringLiteral("AppImages, /opt, Flatpak, Snap and Steam apps");
    case DiskArea::sonstiges:
        return QStringLiteral("everything else in your home folder");
    }
    return {};
}

AreaFigures areaFigures(DiskArea area, const std::vector<DiskOffer>& offers)
{
    AreaFigures figures;
    // Offers carry their area as text, so the enumerator is converted once and compared as a
    // string.
    const QString raw = diskArea::toString(area);
    for (const DiskOffer& offer : offers) {
        if (offer.area != raw)
            continue;
        // The two tiers are told in different units, bytes for kannWeg and a count for
        // wahrscheinlich. Offers of 200 and 300 bytes in the first and one of 900 in the second
        // give 500 safe bytes and a count of 1. Other tiers add nothing.
        if (offer.tier == DevSpace::Tier::kannWeg)
            figures.safeBytes += offer.bytes;
        else if (offer.tier == DevSpace::Tier::wahrscheinlich)
            ++figures.unusedCount;
    }
    return figures;
}

QString areaRowLine(DiskArea area, bool fullAccess, qint64 safeBytes, int unusedCount)
{
    // Each figure is put in front of what is there, so the one added last is read first: the
    // unused count, then the safe bytes, then the description. Figures of zero are left out.
    QString line = areaLine(area, fullAccess);
    if (safeBytes >= 1)
        line = bytes(safeBytes) + QStringLiteral(" safe to remove · ") + line;
    if (unusedCount != 0)
        line = QString::number(unusedCount) + QStringLiteral(" unused for a long time · ") + line;
    return line;
}

QString areaSize(DiskArea area, qint64 count)
{
    // The size of unsichtbar is marked as approximate, since it stands for what no measurement
    // reaches.
    return (area == DiskArea::unsichtbar ? QStringLiteral("≈ ") : QString()) + bytes(count);
}

QString pageMeta(DiskArea area, qint64 count, qint64 safeBytes)
{
    // The description is asked for as with full access, which matters for unsichtbar alone. Unlike
    // in the row, the safe bytes come last here.
    QString meta = areaSize(area, count) + QStringLiteral(" · ") + areaLine(area, true);
    if (safeBytes >= 1)
        meta += QStringLiteral(" · ") + bytes(safeBytes) + QStringLiteral(" safe to remove");
    return meta;
}

QString guidance(DiskArea area, bool hasMap, bool fullAccess)
{
    switch (area) {
    case DiskArea::unsichtbar:
        // Saying that there is nothing to free needs both a map and full access. Without either,
        // unreadable folders may still explain the size, and the other text says so.
        return hasMap && fullAccess
            ? QStringLiteral("There is nothing to free here. It is what no measurement reaches: the file "
                             "system’s reserve for the system, its own bookkeeping, and files deleted while a "
                             "program still holds them open.")
            : QStringLiteral("Mostly folders Tavrin may not read. Their owners can open them; the sizes show "
                             "up here once they are readable.");
    case DiskArea::projekte:
        return QStringLiteral("Tick what can go. Before anything is removed, Tavrin checks each copy for open "
                              "sessions, running programs and unsaved work. Rows without a tick say what still holds "
                              "them.");
    case DiskArea::werkzeuge:
        return QStringLiteral("Most of this comes back on its own, at the price of a slower next build or a download. "
                              "Emulators and package caches each have their own page; everything else can be ticked "
                              "right here.");
    case DiskArea::agenten:
        return QStringLiteral("Session logs and archives can go; what remains are the agents themselves and your "
                              "rules.");
    case DiskArea::modelle:
        return QStringLiteral("Models can be downloaded again, it only takes time and bandwidth.");
    case DiskArea::geschuetzt:
        return QStringLiteral("Tavrin deletes nothing here, it only shows and opens in the file manager. Clean up in "
                              "your photo app, mail client or file manager; the Trash is the one thing you can empty "
                              "from here.");
    case DiskArea::system:
        return QStringLiteral("The package manager and the system manage most of this, and nothing here needs "
                              "deleting by hand. A restart empties swap, and temp folders where they lie on a "
                              "tmpfs.");
    case DiskArea::programme:
        return QStringLiteral("AppImages in ~/Applications and folders of their own in /opt go to the Trash from here, "
                              "their data stays; running apps and folders a system package installed stay out of "
                              "it. Flatpak, Snap and Steam apps are removed with the tool that installed them.");
    case DiskArea::sonstiges:
        return QStringLiteral("Data of your programs and folders outside your watch folders. Tavrin does not know "
                              "what you still need here, so nothing is suggested: use Move to Trash on a single "
                              "folder if you know it can go.");
    }
    return {};
}

QString minutes(double seconds)
{
    // A figure from a damaged file must not stop the program: no clock shows it.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1.0e12)
        return QStringLiteral("—");
    // Fractions of a second are dropped: 59.9 gives "59 s", 60 gives "1 min 0 s" and 125.7 gives
    // "2 min 5 s". The check above comes first because converting a double that does not fit into
    // the integer is undefined.
    const qint64 whole = qint64(seconds);
    if (whole > 59)
        return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60);
    return QStringLiteral("%1 s").arg(whole);
}

const QStringList& measureSteps()
{
    // The order is that of the measurement and stepIndex() returns positions in it. The names have
    // to match the step texts that get reported, letter for letter; DiskStore sets "Offers"
    // itself.
    static const QStringList steps{QStringLiteral("Home folder"), QStringLiteral("System folders"),
                                   QStringLiteral("Offers")};
    return steps;
}

int stepIndex(const std::optional<QString>& step)
{
    if (!step)
        return 0;
    // indexOf() gives -1 for an unknown step, which is raised to 0. An unknown step therefore
    // shows as the first one, just as no step does.
    return int(std::max<qsizetype>(0, measureSteps().indexOf(*step)));
}

QString folderLabel(const QString& path, int depth, const QString& home)
{
    // Not a real path but a marker for the swap row, so it is tested before the rules for paths.
    if (path == QLatin1String("swap:vm"))
        return QStringLiteral("Swap files");
    // Below the top level the parent row already shows where the folder lies, so its last
    // component is enough.
    if (depth > 0)
        return path.section(u'/', -1);
    if (path == home)
        return QStringLiteral("~");
    // The slash belongs to the test: with the home folder /home/ab, /home/ab/Videos becomes
    // ~/Videos, while /home/abc is left as it is.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QString storageMeasureLine(const MeasureState& state, const QDateTime& now)
{
    QStringList parts;
    // A total below 1 means the projects are not counted yet, so the line names the work without
    // "0 of 0". The developer space below does the same.
    if (state.diskMeasuring)
        parts << (state.diskTotal < 1 ? QStringLiteral("build leftovers")
                                      : QStringLiteral("build leftovers %1 of ").arg(state.diskProgress)
                          + text::counted(state.diskTotal, QStringLiteral("project"), QStringLiteral("projects")));
    if (state.mapMeasuring) {
        QString part = QStringLiteral("whole disk: ") + state.mapStep.value_or(QStringLiteral("…"));
        // Whole minutes, rounded down: 150 seconds read as 2 min, and the first 59 as 0 min.
        if (state.mapStartedAt)
            part += QStringLiteral(" for %1 min").arg(state.mapStartedAt->secsTo(now) / 60);
        parts << part;
    }
    if (state.devSpaceMeasuring)
        parts << (state.devSpaceTotal < 1 ? QStringLiteral("developer space: reading the inventory")
                                          : QStringLiteral("developer space %1 of ").arg(state.devSpaceProgress)
                          + text::counted(state.devSpaceTotal, QStringLiteral("item"), QStringLiteral("items")));
    // While anything is being measured, the line tells just that; the ages follow once all
    // measurements have ended.
    if (!parts.isEmpty())
        return QStringLiteral("measuring … ") + parts.join(QStringLiteral(" · "));
    if (state.measured.empty())
        return QStringLiteral("not measured yet");
    // The list is not empty here, so max_element() points to a real entry.
    const QDateTime latest = *std::max_element(state.measured.begin(), state.measured.end());
    const QString line = QStringLiteral("measured ") + formatters::relativeNamed(latest, now);
    if (!state.mapMeasured)
        return line;
    const QString mapAge = formatters::relativeNamed(*state.mapMeasured, now);
    // Compared as words and not as times: when both ages read alike, the map's is not repeated,
    // even if the moments differ a little.
    if (mapAge == formatters::relativeNamed(latest, now))
        return line;
    return line + QStringLiteral(" · whole disk ") + mapAge;
}

QString levelWord(DiskLevel level)
{
    switch (level) {
    case DiskLevel::ok:
        return QStringLiteral("good");
    case DiskLevel::knapp:
        return QStringLiteral("low");
    case DiskLevel::kritisch:
        return QStringLiteral("critical");
    }
    return {};
}

QString snapshotLevel(DiskLevel level)
{
    // Differs from levelWord() for the ok level alone, which is "ok" here and "good" there.
    return level == DiskLevel::ok ? QStringLiteral("ok") : levelWord(level);
}

QString freeOfTotal(qint64 free, qint64 total)
{
    return bytes(free) + QStringLiteral(" free of ") + bytes(total);
}

std::optional<CardTexts> adviceCard(qint64 adviceBytes, std::size_t browsers)
{
    // There is at most one card, and bytes to free take precedence over browsers left running.
    if (adviceBytes >= 1)
        return CardTexts{QStringLiteral("Recommended: free up ") + bytes(adviceBytes),
                         QStringLiteral("Tavrin gathered what you can safely do without — you see every item before "
                                        "anything happens."),
                         QStringLiteral("View ›")};
    if (browsers > 0)
        return CardTexts{
            QStringLiteral("Left-behind browsers"),
            QStringLiteral("Started by agents and never closed — they hold memory, and swap keeps growing."),
            QStringLiteral("View ›")};
    return std::nullopt;
}

std::optional<CardTexts> trashCard(qint64 trashBytes, bool canEmpty, qint64 shownFrom)
{
    // The limit is at least 1, so an empty Trash gets no card even if the caller passes 0. With a
    // limit of 500 bytes, 499 show nothing and 500 show the card.
    if (trashBytes < std::max<qint64>(shownFrom, 1))
        return std::nullopt;
    return CardTexts{bytes(trashBytes) + QStringLiteral(" in the Trash"),
                     QStringLiteral("This space comes back once the Trash is emptied."),
                     canEmpty ? QStringLiteral("Empty Trash…") : QStringLiteral("Open Trash")};
}

QuestionTexts emptyTrashQuestion(qint64 trashBytes)
{
    return {QStringLiteral("Empty the Trash and free ") + bytes(trashBytes) + u'?',
            QStringLiteral("This holds everything in the Trash, also what did not come from Tavrin. Afterwards nothing "
                           "can be put back.")};
}

QString browsersHeading(std::size_t count)
{
    // Noun and verb change together: "1 automation browser runs", "3 automation browsers run".
    return QString::number(count) + QStringLiteral(" automation ")
        + (count == 1 ? QStringLiteral("browser runs") : QStringLiteral("browsers run"))
        + QStringLiteral(" without a session");
}

QString volumeSubtitle(const DiskVolume& volume, qint64 ready, qint64 idle)
{
    QString line = freeOfTotal(volume.free, volume.total);
    // The two figures are added only above zero, so a volume with nothing to offer shows its free
    // space alone.
    if (ready > 0)
        line += QStringLiteral(" · ") + bytes(ready) + QStringLiteral(" safe to remove");
    if (idle > 0)
        line += QStringLiteral(" · ") + bytes(idle) + QStringLiteral(" probably unneeded");
    return line;
}

std::optional<std::pair<QString, QString>> adviceRow(qint64 adviceBytes, std::size_t works, std::size_t browsers)
{
    if (adviceBytes < 1 && browsers == 0)
        return std::nullopt;
    // With browsers alone there is no sum to promise, so the title goes without one.
    const QString title = adviceBytes < 1 ? QStringLiteral("Recommended Cleanup")
                                          : QStringLiteral("Recommended: Free Up ") + bytes(adviceBytes);
    // Unlike the card, the row can name both, first the works and then the browsers.
    QStringList parts;
    if (works > 0)
        parts << text::counted(qint64(works), QStringLiteral("item"), QStringLiteral("items"))
                + QStringLiteral(", only dormant things and what comes back");
    if (browsers > 0)
        parts << text::counted(qint64(browsers), QStringLiteral("left-behind browser"),
                               QStringLiteral("left-behind browsers"));
    return std::pair(title, parts.join(QStringLiteral(" · ")));
}

QString stoppedBrowsers(int count, int failures)
{
    // A failure takes precedence: the text then counts those still running and leaves out how many
    // were stopped.
    if (failures > 0)
        return QStringLiteral("%1 %2 could not be stopped")
            .arg(failures)
            .arg(failures == 1 ? QStringLiteral("browser") : QStringLiteral("browsers"));
    if (count == 1)
        return QStringLiteral("Automation browser stopped");
    return QStringLiteral("%1 automation browsers stopped").arg(count);
}

LocalNotification diskAlert(const QString& volume, qint64 freeBytes, const DiskAlertOffer& offer)
{
    LocalNotification notification;
    notification.title = QStringLiteral("Storage is running low");
    QString body;
    QString opens = QStringLiteral("openDashboard");
    // The strongest offer that applies gives the body. Advice counts from 1,000,000,000 bytes;
    // with 999,999,999 of advice and some leftovers, the leftovers are told instead, and with
    // neither a general text stands. Only the first case opens the advice, the others the
    // dashboard.
    if (offer.adviceBytes >= 1'000'000'000) {
        body = QStringLiteral("Tavrin recommends freeing up ") + bytes(offer.adviceBytes)
            + QStringLiteral(" — all from dormant projects or throwaway data. One look, one confirmation.");
        opens = QStringLiteral("openAdvice");
    } else if (offer.leftoverBytes >= 1) {
        body = QStringLiteral("Dormant projects hold ") + bytes(offer.leftoverBytes)
            + QStringLiteral(" of build leftovers")
            + (offer.topProject ? QStringLiteral(", most of all “") + *offer.topProject + QStringLiteral("”.")
                                : QStringLiteral("."))
            + QStringLiteral(" Time to clear out?");
    } else {
        body = QStringLiteral("Time to clear out old projects — “This Mac” shows which take the most space.");
    }
    notification.body = volume + QStringLiteral(": only ") + bytes(freeBytes) + QStringLiteral(" free\n") + body;
    // The same key names the button's action and goes into the click data, so the button and a
    // click on the notification ask for the same destination.
    notification.actions = {{opens, QStringLiteral("Show")}};
    notification.clickData.insert(opens, true);
    return notification;
}

QString freeChipTip(const FreeState& state)
{
    // The tip gives the whole reason, which the chip's label shortens; for other states it is
    // empty.
    return state.kind == FreeState::Kind::skipped ? QStringLiteral("skipped: ") + PlatformText::shown(state.reason)
                                                  : QString();
}

QString freeChipLabel(const FreeState& state)
{
    switch (state.kind) {
    case FreeState::Kind::done:
        return QStringLiteral("freed · ") + bytes(state.bytes);
    case FreeState::Kind::trashed:
        return QStringLiteral("in the Trash · ") + bytes(state.bytes);
    case FreeState::Kind::skipped:
        // The reason is put into the platform's words before it is shortened, so the cut is
        // measured on the text that is shown.
        return QStringLiteral("skipped: ") + reasonFirst(PlatformText::shown(state.reason));
    case FreeState::Kind::waiting:
        return QStringLiteral("waiting");
    case FreeState::Kind::running:
        return QStringLiteral("removing");
    case FreeState::Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

QString freeQueueWhen(std::size_t open)
{
    return open > 0 ? QStringLiteral("running — %1 open").arg(open) : QStringLiteral("nothing open");
}

QString freedTodayLine(const FreeQueue::Freed& today)
{
    return QStringLiteral("Freed today: ") + bytes(today.bytes) + QStringLiteral(" in ")
        + text::counted(today.jobs, QStringLiteral("job"), QStringLiteral("jobs"));
}

std::optional<std::pair<QString, QString>> queueRow(std::size_t open, const FreeQueue::Freed& today)
{
    // The row goes away only when nothing is open and no job counted today. With 2 open and
    // nothing freed yet it reads "Freeing Up" and "0 B freed today · 2 open".
    if (open == 0 && today.jobs < 1)
        return std::nullopt;
    QString subtitle = bytes(today.bytes) + QStringLiteral(" freed today");
    if (open > 0)
        subtitle += QStringLiteral(" · %1 open").arg(open);
    return std::pair(open > 0 ? QStringLiteral("Freeing Up") : QStringLiteral("Freed Up"), subtitle);
}

QString freeQueueMeta(const FreeQueue::Freed& today)
{
    // Tells the same two figures as freedTodayLine(), worded to follow a heading.
    return bytes(today.bytes) + QStringLiteral(" freed today in ")
        + text::counted(today.jobs, QStringLiteral("job"), QStringLiteral("jobs"));
}

} // namespace tavrin::diskText
