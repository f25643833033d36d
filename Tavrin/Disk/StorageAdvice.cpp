/*
 * Works out what is worth stopping or clearing: browsers that automation left running, areas that
 * grew between two disk maps, and a preselection of removal works. The process table is the base
 * of the browser part: psTable fetches it, parsePs turns it into rows, and leftBehind picks
 * browsers by name, debugging option, age and ancestry. Before a browser is ended, stop reads the
 * table afresh and lets mayStop confirm that the pid still means the same process. The swap figure
 * comes from the kernel's memory text, and the recommendation weighs tier, kind and last use.
 */
#include "Tavrin/Disk/StorageAdvice.h"

#include "Tavrin/Platform/ProcText.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tavrin::StorageAdvice {
namespace {

const QSet<QString>& browserNames()
{
    static const QSet<QString> names{QStringLiteral("chrome"), QStringLiteral("chromium"),
                                     QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"),
                                     QStringLiteral("chrome-headless-shell")};
    return names;
}

// The programs that host an agent's or a user's session: a browser below one is still in use.
const QSet<QString>& sessionHosts()
{
    static const QSet<QString> names{QStringLiteral("claude"),         QStringLiteral("codex"),
                                     QStringLiteral("jcode"),          QStringLiteral("tmux"),
                                     QStringLiteral("tmux: server"),   QStringLiteral("screen"),
                                     QStringLiteral("sshd"),           QStringLiteral("gnome-terminal-server"),
                                     QStringLiteral("konsole"),        QStringLiteral("xterm"),
                                     QStringLiteral("alacritty"),      QStringLiteral("kitty"),
                                     QStringLiteral("wezterm-gui"),    QStringLiteral("tilix"),
                                     QStringLiteral("xfce4-terminal"), QStringLiteral("code"),
                                     QStringLiteral("cursor")};
    return names;
}

QString lastComponent(const QString& path)
{
    return path.section(u'/', -1);
}

// Climbs from the parent upwards and looks for a session host by program name or by a path within
// the command ahead of its first " --" option. The browser's own name is not tested.
bool underSession(qint32 pid, const QHash<qint32, qint32>& parent, const QHash<qint32, QString>& executable)
{
    qint32 at = parent.value(pid, 0);
    // Ends at pid 1, at a parent missing from the table (value 0) or after twelve steps, which
    // also stops a loop in inconsistent data.
    for (int generation = 0; generation < 12 && at > 1; ++generation) {
        const QString exe = executable.value(at);
        const QString name = lastComponent(exe.section(u' ', 0, 0)).toLower();
        if (sessionHosts().contains(name) || exe.contains(QLatin1String("/.claude/"))
            || exe.contains(QLatin1String("/claude-code/")))
            return true;
        at = parent.value(at, 0);
    }
    return false;
}

// Sums the resident memory of a process and its descendants, in bytes; a pid without a row adds 0
// itself.
qint64 treeBytes(qint32 pid, int depth, const QHash<qint32, const PsRow*>& byPid,
                 const QHash<qint32, QList<qint32>>& children)
{
    // Depths 0 to 5 count, so the process and five generations below it; the limit also ends a
    // recursion over circular parent data.
    if (depth > 5)
        return 0;
    const PsRow* row = byPid.value(pid, nullptr);
    qint64 sum = row ? row->rssKB * 1024 : 0;
    for (const qint32 child : children.value(pid))
        sum += treeBytes(child, depth + 1, byPid, children);
    return sum;
}

// A pid can be reused, so the start time tells whether it is still the same browser. Less than two
// seconds apart counts as equal, since ps gives whole seconds: 1 s off matches, 2 s off does not.
// An unknown start matches nothing.
bool startedWith(const Browser& browser, const std::optional<QDateTime>& started)
{
    return started && std::llabs(started->msecsTo(browser.started)) < 2000;
}

std::optional<QDateTime> startOf(qint64 pid, const std::vector<PsRow>& rows)
{
    for (const PsRow& row : rows)
        if (row.pid == pid)
            return row.started;
    return std::nullopt;
}

} // namespace

// A missing ps and a failed launch both give an empty table, which callers can't tell from one
// without processes.
std::vector<PsRow> psTable()
{
    const auto ps = ToolLocator::find(QStringLiteral("ps"));
    if (!ps)
        return {};
    ProcessRequest request;
    request.program = *ps;
    // The equals signs leave out the header. parsePs depends on this order of columns, with the
    // command last because it may hold blanks.
    request.arguments = {QStringLiteral("-A"), QStringLiteral("-o"),
                         QStringLiteral("pid=,ppid=,rss=,lstart=,command=")};
    // Makes ps write English day and month names, which parsePs reads whatever the user's locale.
    request.setEnvironment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    request.timeout = std::chrono::seconds(10);
    request.gated = true;
    request.decoding = ProcessRequest::Decoding::lenient;
    try {
        return parsePs(ProcessRunner::run(request).output);
    } catch (const LaunchError&) {
        return {};
    }
}

std::vector<PsRow> parsePs(const QString& text)
{
    const QLocale posix(QLocale::English, QLocale::UnitedStates);
    std::vector<PsRow> rows;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList pieces = line.split(u' ', Qt::SkipEmptyParts);
        // Three numbers, five pieces of the start time and at least one of the command make nine.
        if (pieces.size() < 9)
            continue;
        bool pidOk = false;
        bool ppidOk = false;
        bool rssOk = false;
        PsRow row;
        row.pid = pieces[0].toInt(&pidOk);
        row.ppid = pieces[1].toInt(&ppidOk);
        row.rssKB = pieces[2].toLongLong(&rssOk);
        if (!pidOk || !ppidOk || !rssOk)
            continue;
        // Splitting and joining reduces the padding before a one-digit day to one blank, so "Dec
        // 1" fits the format's single d.
        const QString start = pieces.mid(3, 5).join(u' ');
        QDateTime started = posix.toDateTime(start, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
        // A row whose start can't be read is kept without one: it still counts in the process
        // tree, but leftBehind won't report it.
        if (started.isValid())
            row.started = started.toUTC();
        // The command keeps its own spacing: cut the eight leading fields off the line.
        qsizetype at = 0;
        for (int field = 0; field < 8; ++field) {
            while (at < line.size() && line[at] == u' ')
                ++at;
            while (at < line.size() && line[at] != u' ')
                ++at;
        }
        row.command = line.mid(at).trimmed();
        rows.push_back(std::move(row));
    }
    return rows;
}

qint64 swapBytes()
{
    const std::optional<QByteArray> meminfo = ProcText::read(QStringLiteral("/proc/meminfo"));
    return meminfo ? parseSwap(QString::fromUtf8(*meminfo)).value_or(0) : 0;
}

// Both lines must be present. A SwapTotal of 2048 kB and a SwapFree of 512 kB give 1536 kB, or
// 1,572,864 bytes.
std::optional<qint64> parseSwap(const QString& meminfo)
{
    static const QRegularExpression line(QStringLiteral("^(SwapTotal|SwapFree):\\s+(\\d+) kB$"),
                                         QRegularExpression::MultilineOption);
    std::optional<qint64> total;
    std::optional<qint64> free;
    auto it = line.globalMatch(meminfo);
    while (it.hasNext()) {
        const auto match = it.next();
        const qint64 bytes = match.captured(2).toLongLong() * 1024;
        (match.captured(1) == QLatin1String("SwapTotal") ? total : free) = bytes;
    }
    if (!total || !free)
        return std::nullopt;
    return std::max<qint64>(0, *total - *free);
}

// Builds the lookup tables from all rows first, as a parent or child may stand anywhere in the
// table, and then tests each row. The tables point into rows, which must stay unchanged meanwhile.
// The result is ordered oldest first.
std::vector<Browser> leftBehind(const std::vector<PsRow>& rows, const QDateTime& now)
{
    QHash<qint32, const PsRow*> byPid;
    QHash<qint32, qint32> parent;
    QHash<qint32, QString> executable;
    QHash<qint32, QList<qint32>> children;
    for (const PsRow& row : rows) {
        if (!byPid.contains(row.pid)) {
            byPid.insert(row.pid, &row);
            parent.insert(row.pid, row.ppid);
            // Cuts the options off, so "/usr/bin/chromium --headless" leaves "/usr/bin/chromium".
            // A script path ahead of the options stays, and underSession looks into it.
            const qsizetype flags = row.command.indexOf(QLatin1String(" --"));
            executable.insert(row.pid, flags < 0 ? row.command : row.command.left(flags));
        }
        children[row.ppid].append(row.pid);
    }
    std::vector<Browser> found;
    for (const PsRow& row : rows) {
        const QString exe = executable.value(row.pid);
        // Chrome's helpers (renderers, GPU) carry --type= and belong to a main process.
        if (!browserNames().contains(lastComponent(exe.section(u' ', 0, 0)))
            || row.command.contains(QLatin1String("--type=")))
            continue;
        // A debugging option marks a browser driven by a program; one without it is passed over,
        // however old.
        if (!row.command.contains(QLatin1String("--remote-debugging-pipe"))
            && !row.command.contains(QLatin1String("--remote-debugging-port")))
            continue;
        // Without a start time the age is unknown, so the row is skipped rather than taken for
        // old.
        if (!row.started || row.started->secsTo(now) < leftBehindSeconds || underSession(row.pid, parent, executable))
            continue;
        // The parent may have ended already; the label then rests on the browser's own command.
        const PsRow* parentRow = byPid.value(row.ppid, nullptr);
        found.push_back({row.pid, *row.started, treeBytes(row.pid, 0, byPid, children),
                         ownerLabel(parentRow ? parentRow->command : QString(), row.command)});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Browser& a, const Browser& b) { return a.started < b.started; });
    return found;
}

// Names the tool behind a browser from both command lines, then adds details found in the
// parent's. The first tool that matches wins, and "Automation" stands in when none does.
QString ownerLabel(const QString& parent, const QString& browser)
{
    const QString text = parent + u' ' + browser;
    QStringList parts;
    if (text.contains(QLatin1String("chrome-devtools-mcp")))
        parts << QStringLiteral("chrome-devtools-mcp");
    else if (text.toLower().contains(QLatin1String("playwright")))
        parts << QStringLiteral("Playwright");
    else if (text.contains(QLatin1String("puppeteer")))
        parts << QStringLiteral("Puppeteer");
    else
        parts << QStringLiteral("Automation");
    if (parent.contains(QLatin1String("/.hermes/")))
        parts << QStringLiteral("Hermes");
    const QStringList pieces = parent.split(u' ', Qt::SkipEmptyParts);
    // Looks for the first script or server name and takes the word after it unless that is an
    // option or an absolute path: "node /opt/chrome-devtools-mcp work" becomes
    // "chrome-devtools-mcp · work".
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].endsWith(QLatin1String(".js")) && !pieces[i].endsWith(QLatin1String("-mcp")))
            continue;
        if (i + 1 < pieces.size() && !pieces[i + 1].startsWith(u'-') && !pieces[i + 1].startsWith(u'/'))
            parts << pieces[i + 1];
        break;
    }
    return parts.join(QStringLiteral(" · "));
}

QString label(const QString& path, const QString& home)
{
    if (path == QLatin1String("swap:vm"))
        return QStringLiteral("Swap");
    // The slash keeps a sibling such as /home/user2 from being shortened under /home/user;
    // /home/user/src becomes ~/src.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

// Compares by path alone, so an entry that moved to another area is still matched and is reported
// under its newer area. The largest growth comes first.
std::vector<Growth> growth(const DiskMapReport& older, const DiskMapReport& newer, qint64 min)
{
    QHash<QString, qint64> before;
    for (const DiskArea area : diskArea::all)
        for (const DiskMapEntry& entry : older.entries(area))
            before.insert(entry.path, entry.bytes);
    std::vector<Growth> grown;
    for (const DiskArea area : diskArea::all) {
        // The older map's entries of this area are still in the lookup; just the newer ones are
        // not reported.
        if (area == DiskArea::unsichtbar)
            continue;
        for (const DiskMapEntry& entry : newer.entries(area)) {
            const auto it = before.constFind(entry.path);
            // A path the older map lacks has no size to compare with, so it is not reported as
            // growth.
            if (it == before.cend())
                continue;
            const qint64 delta = entry.bytes - it.value();
            // The limit itself counts: from 4 GB to 7 GB is 3 GB, reported for a min of 3 GB or
            // less.
            if (delta >= min)
                grown.push_back({entry.path, area, delta});
        }
    }
    std::stable_sort(grown.begin(), grown.end(), [](const Growth& a, const Growth& b) { return a.delta > b.delta; });
    return grown;
}

// Each condition must hold: no pid below 2, not this process, owned by the user, and the same
// start as when found. An absent owner equals no user and an absent start matches nothing, so
// missing knowledge refuses.
bool mayStop(const Browser& browser, const std::optional<QDateTime>& startedNow, std::optional<uid_t> owner,
             qint64 self, uid_t user)
{
    return browser.pid >= 2 && browser.pid != self && owner == user && startedWith(browser, startedNow);
}

// Ends the browser through ProcessEnd and tells whether it is gone.
bool stop(const Browser& browser, uid_t user, ProcessEnd::Timing timing)
{
    const ProcessEnd::Check check = [&browser, user](const QList<qint64>& pids) {
        // Reads a new table at each call instead of keeping one, because the pid may pass to
        // another process between two checks.
        const std::vector<PsRow> rows = psTable();
        QSet<qint64> allowed;
        for (const qint64 pid : pids)
            if (pid == browser.pid && mayStop(browser, startOf(pid, rows), ProcessEnd::ownerOf(pid), ::getpid(), user))
                allowed.insert(pid);
        return allowed;
    };
    const QHash<qint64, ProcessEnd::Ending> endings = ProcessEnd::stopChecked({browser.pid}, check, {}, timing);
    // A pid without an entry in the endings counts as gone.
    switch (endings.value(browser.pid, ProcessEnd::Ending::gone)) {
    case ProcessEnd::Ending::gone:
    case ProcessEnd::Ending::onTerm:
    case ProcessEnd::Ending::onKill:
        return true;
    case ProcessEnd::Ending::refused:
        // Refused as another process under the same id: the browser itself is gone.
        return !startedWith(browser, startOf(browser.pid, psTable()));
    case ProcessEnd::Ending::spared:
    case ProcessEnd::Ending::running:
        break;
    }
    return false;
}

namespace {

// Both are in seconds, for comparison with secsTo: 3 days and 30 days.
constexpr qint64 throwawayStale = 259'200;
constexpr qint64 buildStale = 2'592'000;

// The tier an item is recommended at, none when it is not recommended.
std::optional<DevSpace::Tier> recommendedTier(const DevSpace::Item& item, const QDateTime& now)
{
    using Case = DevSpace::Status::Case;
    // These two states suffice by themselves, so kind and last use are not looked at.
    if (item.status.which == Case::dormant || item.status.which == Case::orphan)
        return DevSpace::Tier::kannWeg;
    // An item without a last use has no age to judge, so it is left out, as are running ones and
    // caches.
    if (item.status.which == Case::running || item.kind == DevSpace::Kind::cache || !item.lastUsed)
        return std::nullopt;
    const bool throwaway = DevSpace::isThrowaway(item);
    // A throwaway simulator unused for 4 days (345,600 s) passes the 3-day limit, while derived
    // data that is not throwaway needs 30 days.
    if (item.lastUsed->secsTo(now) < (throwaway ? throwawayStale : buildStale))
        return std::nullopt;
    switch (item.kind) {
    case DevSpace::Kind::derivedData:
        return DevSpace::Tier::wahrscheinlich;
    case DevSpace::Kind::simulator:
    case DevSpace::Kind::emulator:
        // An ordinary simulator or emulator is not recommended for its age, however long it lies
        // unused.
        return throwaway ? std::optional(DevSpace::Tier::wahrscheinlich) : std::nullopt;
    case DevSpace::Kind::deviceSupport:
    case DevSpace::Kind::cache:
        break;
    }
    return std::nullopt;
}

bool recommendedOffer(const DiskOffer& offer)
{
    // Comes before the tiers, so a blocked or foreign offer stays out even at kannWeg.
    if (offer.blocked || offer.foreign)
        return false;
    if (offer.tier == DevSpace::Tier::kannWeg)
        return true;
    using Kind = DiskOffer::Kind;
    // At this tier the kind decides too; the other kinds are left to the user's own choice.
    return offer.tier == DevSpace::Tier::wahrscheinlich
        && (offer.kind == Kind::runtime || offer.kind == Kind::dockerImages || offer.kind == Kind::chromeClones);
}

} // namespace

// Collects items, leftovers and offers that qualify and sorts them together by size. An absent dev
// report just adds no items.
std::vector<FreeWork> recommended(const std::optional<DevSpace::Report>& dev,
                                  const std::vector<DiskWatch::ProjectSpace>& leftovers,
                                  const std::vector<DiskOffer>& offers, const QDateTime& now)
{
    std::vector<FreeWork> works;
    if (dev)
        for (const DevSpace::Item& item : dev->items)
            if (const std::optional<DevSpace::Tier> tier = recommendedTier(item, now))
                works.push_back(FreeWork::dev(item, *tier));
    // Projects in use or without leftover bytes are skipped, so no work is made that would free
    // nothing.
    for (const DiskWatch::ProjectSpace& project : leftovers)
        if (project.leftoverBytes() > 0 && !project.inUse)
            works.push_back(FreeWork::leftovers(project));
    for (const DiskOffer& offer : offers)
        if (recommendedOffer(offer))
            works.push_back(FreeWork::disk(offer));
    // Largest first across the three sources; works of equal size keep the order they were
    // collected in.
    std::stable_sort(works.begin(), works.end(),
                     [](const FreeWork& a, const FreeWork& b) { return a.bytes() > b.bytes(); });
    return works;
}

} // namespace tavrin::StorageAdvice
