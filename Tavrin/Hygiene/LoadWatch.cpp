/*
 * Turns two readings of the process counters into CPU percentages, gathers the heavy processes
 * into groups and words the result for notifications. The whole path is snapshot: sampleProcesses
 * reads and subtracts through between, group sorts and labels, and the machine-wide share then
 * replaces the sum that group worked out, where the kernel's count could be read. Later cpuMessage
 * and memoryMessage make text of a snapshot. What carries over between rounds sits in the
 * LoadBaseline the caller hands in; without one, sampleProcesses makes both readings itself with a
 * pause between.
 */
#include "Tavrin/Hygiene/LoadWatch.h"

#include "Tavrin/Hygiene/LoadBaseline.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/Hygiene/ProcessTree.h"
#include "Tavrin/Hygiene/StatFiles.h"
#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "common/ProcFields.h"
#include "common/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace tavrin::LoadWatch {

namespace {

constexpr std::size_t listed = 5;
constexpr int shownInMessages = 3;
// Fields after the name in /proc/<pid>/stat, counted from the state (field 3).
constexpr int ppidField = 1;
// User time is field 14 of the line, so 14 - 3 = 11.
constexpr int utimeField = 11;
constexpr int stimeField = 12;
constexpr int startField = 19;
constexpr int rssField = 21;

// Bounds the read, as a command line can be very long and just its first word is wanted.
constexpr qint64 cmdlineCap = 64 * 1024;

// The command line is opened only when the exe link gives nothing. A process that has ended
// meanwhile yields neither, and the fallback stands.
QString executableName(qint64 pid, const QString& fallback)
{
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    QByteArray cmdline;
    if (QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid)); exe.isEmpty() && file.open(QIODevice::ReadOnly))
        cmdline = file.read(cmdlineCap);
    return programName(exe, cmdline, fallback);
}

// The sort is stable, so groups with equal figures keep the order they came in and the list does
// not depend on chance.
std::vector<Group> firstFive(std::vector<Group> groups, double Group::*by, bool (*keep)(const Group&))
{
    std::vector<Group> kept;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(kept), keep);
    std::stable_sort(kept.begin(), kept.end(), [by](const Group& a, const Group& b) { return a.*by > b.*by; });
    if (kept.size() > listed)
        kept.resize(listed);
    return kept;
}

// This format divides by 1024 yet writes the short units: 1,610,612,736 bytes read "1.5 GB".
QString memoryText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString lines(const std::vector<Group>& groups, bool memory)
{
    QStringList shown;
    for (std::size_t i = 0; i < groups.size() && int(i) < shownInMessages; ++i)
        shown.append(line(groups[i], memory));
    return shown.join(u'\n');
}

} // namespace

// Built from the same three parts as the key in group(), so no two groups of a snapshot share an
// id, and a group keeps its id from round to round while its figures change. Change both together.
QString Group::id() const
{
    return name + u'|' + project.value_or(QString()) + u'|' + (explanation ? explanation->what : QString());
}

std::optional<QString> Group::program() const
{
    if (!command)
        return std::nullopt;
    const QStringList words = command->split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? std::nullopt : std::optional(words.first());
}

// Either figure is enough, and the bounds differ: exactly 5.0 percent is heavy, exactly
// 199,999,999 bytes is not.
bool isHeavy(const Proc& proc)
{
    return proc.cpu >= heavyCPU || proc.rss > heavyMemory;
}

QString programName(const QString& exe, const QByteArray& cmdline, const QString& kernelName)
{
    if (!exe.isEmpty())
        return lastPathComponent(exe);
    // A process can put what it likes in its command line, so the word counts only where it
    // lengthens the kernel's name: "chrome_crashpad" with "chrome_crashpad_handler" gives the
    // longer one, while "worker" with "python3" stays "worker".
    const QString first = lastPathComponent(ProcFields::firstArgument(cmdline));
    return !kernelName.isEmpty() && first.size() > kernelName.size() && first.startsWith(kernelName) ? first
                                                                                                     : kernelName;
}

std::optional<Reading> parseStat(const QByteArray& line)
{
    const char* begin = line.constData();
    // The first opening and the last closing parenthesis bound the name, whatever it holds: "42 (a
    // (b) c) S 1 ..." gives "a (b) c", and the fields are counted from the S. An empty line has
    // neither and gives none.
    const auto* opening = static_cast<const char*>(std::memchr(begin, '(', size_t(line.size())));
    const auto* closing = static_cast<const char*>(::memrchr(begin, ')', size_t(line.size())));
    if (!opening || !closing || closing < opening)
        return std::nullopt;
    const qsizetype open = opening - begin;
    const qsizetype close = closing - begin;
    Reading reading;
    const char* const end = begin + line.size();
    // The number must fill all the text up to the blank before the parenthesis; otherwise the line
    // is rejected.
    const auto pid = std::from_chars(begin, begin + open - 1, reading.pid);
    if (pid.ec != std::errc() || pid.ptr != begin + open - 1)
        return std::nullopt;
    // The fields after the name, read in place: a round reads thousands of these lines.
    const char* at = begin + close + 1;
    quint64 utime = 0;
    quint64 stime = 0;
    int found = 0;
    // Field 0 is the state letter, which is passed over; the loop ends at the last field wanted.
    for (int field = 0; field <= rssField && at < end; ++field) {
        while (at < end && *at == ' ')
            ++at;
        const char* word = at;
        while (at < end && *at != ' ' && *at != '\n')
            ++at;
        const auto read = [&](auto& value) { found += std::from_chars(word, at, value).ec == std::errc() ? 1 : 0; };
        if (field == ppidField)
            read(reading.ppid);
        else if (field == utimeField)
            read(utime);
        else if (field == stimeField)
            read(stime);
        else if (field == startField)
            read(reading.started);
        else if (field == rssField)
            read(reading.rssPages);
    }
    // All five numbers or nothing: a line cut short or a field that is no number would otherwise
    // leave a zero that looks like a real count.
    if (found != 5)
        return std::nullopt;
    reading.ticks = utime + stime;
    reading.name = QString::fromUtf8(begin + open + 1, close - open - 1);
    return reading;
}

std::vector<Reading> readProcesses()
{
    return StatFiles(0).read();
}

// The result follows `after`: a process that has ended since is left out. At 100 ticks a second
// over 2 s, a process going from 1000 to 1150 ticks used 150 of 200, which is 75 percent; a new
// one with 50 ticks gets 25 percent.
std::vector<Proc> between(const std::vector<Reading>& before, const std::vector<Reading>& after, double seconds,
                          long ticksPerSecond, qint64 pageBytes)
{
    // By pid and start: a pid the system gave to a new process since is a new process.
    QHash<qint64, std::pair<quint64, quint64>> earlier; // pid: start and ticks
    earlier.reserve(qsizetype(before.size()));
    for (const Reading& r : before)
        earlier.insert(r.pid, {r.started, r.ticks});
    std::vector<Proc> procs;
    procs.reserve(after.size());
    for (const Reading& r : after) {
        // One that started since the reading before spent all its time within the span: a
        // program started a moment before a new measurement counts with what it used so far.
        const auto was = earlier.constFind(r.pid);
        const quint64 ticks = was == earlier.cend() || was->first != r.started ? 0 : was->second;
        // The counts are unsigned, so a later one below the earlier would wrap to a huge number;
        // it counts as no use instead.
        const double used = r.ticks >= ticks ? double(r.ticks - ticks) : 0.0;
        const double cpu = seconds > 0 && ticksPerSecond > 0 ? used / (seconds * double(ticksPerSecond)) * 100.0 : 0.0;
        procs.push_back({r.pid, r.ppid, cpu, r.rssPages * pageBytes, r.name, r.started});
    }
    return procs;
}

std::vector<Proc> sampleProcesses(std::chrono::milliseconds interval, std::stop_token stop, LoadBaseline* baseline,
                                  std::optional<double>* machineShare)
{
    // Held until the function returns. The baseline's own calls below lock a different mutex, so
    // they don't block on this one. Without a baseline the lock is empty and holds nothing.
    const std::unique_lock<std::mutex> round = baseline ? baseline->round() : std::unique_lock<std::mutex>();
    std::optional<Readings> before = baseline ? baseline->take(std::chrono::steady_clock::now()) : std::nullopt;
    std::unique_ptr<StatFiles> files = baseline ? baseline->takeFiles() : nullptr;
    if (!files)
        files = std::make_unique<StatFiles>(baseline ? StatFiles::heldWithinLimit() : 0);
    // Taken on the first round, or when the kept reading was too young or too old: this round
    // makes its own starting point and pauses.
    if (!before) {
        before = Readings{files->read(), std::chrono::steady_clock::now(), ProcessorTime::current()};
        std::this_thread::sleep_for(interval);
        // The pause itself is not cut short; a stop is noticed after it. Leaving by the exception
        // drops the reading and the files, so the next round with this baseline starts with two
        // readings again.
        throwIfCancelled(stop);
    }
    Readings after{files->read(), std::chrono::steady_clock::now(), ProcessorTime::current()};
    // Both ends of the span need the kernel's count; with one missing the share is absent, and
    // snapshot keeps the sum over the processes.
    if (machineShare)
        *machineShare = before->processors && after.processors
            ? ProcessorTime::busyShare(*before->processors, *after.processors)
            : std::nullopt;
    const double seconds = std::chrono::duration<double>(after.at - before->at).count();
    std::vector<Proc> procs = between(before->processes, after.processes, seconds, ::sysconf(_SC_CLK_TCK),
                                      ::sysconf(_SC_PAGESIZE));
    // Handed over only now, as the moves empty `after` and `files`, which the lines above still
    // read.
    if (baseline) {
        baseline->keep(std::move(after));
        baseline->keepFiles(std::move(files));
    }
    // The kernel's name is cut at 15 characters; the program's own file name is the whole one.
    for (Proc& proc : procs) {
        // Only heavy processes are looked up, which spares a link read for the many idle ones; the
        // others keep the kernel's name.
        if (isHeavy(proc))
            proc.name = executableName(proc.pid, proc.name);
    }
    return procs;
}

std::optional<QString> project(const QString& folder, const std::vector<SessionWatch::Project>& projects,
                               const QStringList& watchFolders)
{
    if (const std::optional<SessionWatch::Project> owner = SessionWatch::project(folder, projects))
        return owner->name;
    for (const QString& watch : watchFolders) {
        // The slash keeps "/w/codec" from matching the watch folder "/w/code". For
        // "/w/code/shop/src" the rest is "shop/src" and the answer "shop"; the watch folder itself
        // has no project. The first match in the list's order decides.
        if (folder.startsWith(watch + u'/'))
            return folder.mid(watch.size() + 1).split(u'/', Qt::SkipEmptyParts).value(0);
    }
    return std::nullopt;
}

double cpuShare(const std::vector<Proc>& procs, int cores)
{
    if (cores <= 0)
        return 0;
    double sum = 0;
    for (const Proc& proc : procs)
        sum += proc.cpu;
    // On 8 cores a sum of 400 percent gives 400 / 800 = 0.5. The cap is there because the sum can
    // come out above what the cores can give.
    return std::min(1.0, sum / (double(cores) * 100.0));
}

QSet<qint64> sessionGuarded(const QList<qint64>& pids, const Abraeumer::TreeMaps& tree)
{
    QSet<qint64> guarded;
    for (const qint64 pid : pids) {
        // Here the process itself counts too: an agent's own process is never stopped.
        const auto own = tree.comm.constFind(pid);
        if ((own != tree.comm.cend() && Abraeumer::isSessionProgram(*own))
            || Abraeumer::underSession(pid, tree.parent, tree.comm))
            guarded.insert(pid);
    }
    return guarded;
}

QSet<qint64> sessionGuarded(const QList<qint64>& pids, std::stop_token stop)
{
    const std::optional<Abraeumer::ProcessTree> tree = Abraeumer::listTree(stop);
    if (!tree)
        return QSet<qint64>(pids.begin(), pids.end());
    return sessionGuarded(pids, Abraeumer::maps(*tree));
}

// Works in two passes over the heavy processes: the first collects the ids whose command lines are
// wanted, so that they are asked for in two calls instead of one per process; the second builds
// the groups. Light processes serve only the tree and the overall share.
Snapshot group(const std::vector<Proc>& procs, const std::vector<SessionWatch::Project>& projects,
               const QStringList& watchFolders, int cores, const QDateTime& at, std::stop_token stop)
{
    std::vector<Proc> heavy;
    std::copy_if(procs.begin(), procs.end(), std::back_inserter(heavy), isHeavy);
    QHash<qint64, qint64> parentOf;
    QList<qint64> parents;
    QList<qint64> pids;
    for (const Proc& proc : heavy) {
        pids.append(proc.pid);
        if (parentOf.contains(proc.pid))
            continue;
        parentOf.insert(proc.pid, proc.ppid);
        // Parents 0 and 1 are left out: the kernel and the init process say nothing about which
        // program started this one.
        if (proc.ppid > 1 && !parents.contains(proc.ppid))
            parents.append(proc.ppid);
    }
    // The qualified name is needed, as the variable being declared hides the function of the same
    // name.
    const QHash<qint64, QString> parentArgs = LoadWatch::parentArgs(parents, stop);
    const QHash<qint64, QString> ownArgs = LoadWatch::parentArgs(pids, stop);
    // The sample is the process tree too: no further reading of /proc.
    Abraeumer::TreeMaps tree;
    tree.parent.reserve(qsizetype(procs.size()));
    tree.comm.reserve(qsizetype(procs.size()));
    // Light processes go in as well: an agent that is idle itself can be the ancestor of a heavy
    // build.
    for (const Proc& proc : procs) {
        tree.parent.insert(proc.pid, proc.ppid);
        tree.comm.insert(proc.pid, proc.name);
    }
    const QSet<qint64> guarded = sessionGuarded(pids, tree);

    std::vector<Group> groups;
    QHash<QString, std::size_t> byKey;
    for (const Proc& proc : heavy) {
        const std::optional<QString> folder = workingDirectory(proc.pid);
        const std::optional<QString> owner = folder ? project(*folder, projects, watchFolders) : std::nullopt;
        const std::optional<QString> command = ownArgs.contains(proc.pid) ? std::optional(ownArgs.value(proc.pid))
                                                                          : std::nullopt;
        // This process is known by its id, whatever its program file is called.
        const std::optional<ProcessExplainer::Explanation> explanation = proc.pid == ::getpid()
            ? std::optional(ProcessExplainer::Explanation{QStringLiteral("Tavrin itself."), false})
            : ProcessExplainer::explain(proc.name, command.value_or(QString()));
        // Processes that differ in any of the three parts stay apart, so node in one project is
        // not added to node in another.
        const QString key = proc.name + u'|' + owner.value_or(QString()) + u'|'
            + (explanation ? explanation->what : QString());
        if (!byKey.contains(key)) {
            const qint64 ppid = parentOf.value(proc.pid);
            const std::optional<QString> parent = parentArgs.contains(ppid) ? parentLabel(parentArgs.value(ppid))
                                                                            : std::nullopt;
            byKey.insert(key, groups.size());
            // Parent and command come from the first process met and stand for the whole group;
            // later ones add only to the figures and lists.
            groups.push_back({proc.name, owner, parent, 0, 0, 0, {}, command, explanation, false});
        }
        // Found by index after the insertion, since a growing vector moves its elements and an
        // earlier reference would dangle.
        Group& group = groups[byKey.value(key)];
        ++group.count;
        group.cpu += proc.cpu;
        group.rss += proc.rss;
        group.pids.append(proc.pid);
        // A process whose command line was not read is missing here, so `members` can be smaller
        // than `pids`.
        if (command)
            group.members.insert(proc.pid, {*command, proc.started});
        // One guarded process marks the whole group.
        group.underSession = group.underSession || guarded.contains(proc.pid);
    }
    Snapshot taken;
    taken.at = at;
    taken.cpuShare = cpuShare(procs, cores);
    // The bound applies to the group's sum: two processes at 3 percent each, heavy by their memory
    // alone, make 6 and are listed.
    taken.byCPU = firstFive(groups, &Group::cpu, [](const Group& g) { return g.cpu >= heavyCPU; });
    std::vector<Group> byMemory = groups;
    // A kernel thread (a busy kworker) holds no memory of its own: it is no memory user.
    std::erase_if(byMemory, [](const Group& g) { return g.rss <= 0; });
    // Sorted here and not through firstFive, which takes a double member while rss is an integer.
    std::stable_sort(byMemory.begin(), byMemory.end(), [](const Group& a, const Group& b) { return a.rss > b.rss; });
    if (byMemory.size() > listed)
        byMemory.resize(listed);
    taken.byMemory = std::move(byMemory);
    return taken;
}

Snapshot snapshot(const std::vector<SessionWatch::Project>& projects, const QStringList& watchFolders, int cores,
                  const QDateTime& at, std::stop_token stop, LoadBaseline* baseline)
{
    std::optional<double> machine;
    // The half second is waited only when the baseline has no usable reading. The round's lock is
    // free again once this returns, so the lookups in group don't hold up another round.
    std::vector<Proc> procs = sampleProcesses(std::chrono::milliseconds(500), stop, baseline, &machine);
    Snapshot taken = group(procs, projects, watchFolders, cores, at, stop);
    // The processes' sum misses every process younger than the reading before, which is most of
    // a build's compilers; the kernel's own count misses none.
    if (machine)
        taken.cpuShare = *machine;
    return taken;
}

QString line(const Group& group, bool memory)
{
    QString text = group.name;
    if (group.count >= 2)
        text += QStringLiteral(" ×") + QString::number(group.count);
    if (group.project)
        text += QStringLiteral(" in ") + *group.project;
    // The parent is named only where it adds something: not when it repeats the program's name,
    // nor when it matches the project in any letter case, as "shop" does in project "Shop".
    if (group.parent && *group.parent != group.name
        && (!group.project || group.parent->toLower() != group.project->toLower()))
        text += QStringLiteral(" (from ") + *group.parent + u')';
    text += QStringLiteral(" — ");
    text += memory ? memoryText(group.rss) : QString::number(qint64(std::round(group.cpu))) + u'%';
    return text;
}

std::pair<QString, QString> cpuMessage(const Snapshot& snapshot)
{
    // A share of 0.874 reads 87%. LoadStore passes this title through PlatformText::shown before
    // it is displayed.
    return {QStringLiteral("Mac under heavy load (") + QString::number(qint64(std::round(snapshot.cpuShare * 100)))
                + QStringLiteral("% CPU)"),
            lines(snapshot.byCPU, false)};
}

// With no memory users in the snapshot the body is empty, and the title stands alone.
std::pair<QString, QString> memoryMessage(const Snapshot& snapshot, bool critical)
{
    return {critical ? QStringLiteral("Memory full") : QStringLiteral("Memory running low"),
            lines(snapshot.byMemory, true)};
}

} // namespace tavrin::LoadWatch
