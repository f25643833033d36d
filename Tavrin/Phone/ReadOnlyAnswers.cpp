/*
 * Answers the end-of-day, what-is-running and usage-limit orders with a short text. The coroutine
 * at the end first has the doorman or the usage side refresh its data, then reads the results
 * through the store and passes them to plain formatting functions, which work only on their
 * arguments. Refreshing has to come before reading, or the reply shows older numbers. An empty
 * string means there is no reply: the verb is a different one, or the store or the refreshing side
 * went away during a wait.
 */
#include "Tavrin/Phone/ReadOnlyAnswers.h"

#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageRequests.h"
#include "common/Formatters.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace tavrin::ReadOnlyAnswers {

namespace {

// Open projects beyond the sixth and servers beyond the sixth are left out of the reply; projects
// with sessions are not capped.
constexpr std::size_t maxProjects = 6;
constexpr std::size_t maxServers = 6;
const QString separator = QStringLiteral(" · ");

std::optional<QString> line(const QString& name, const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now)
{
    if (!limits || limits->readings.empty())
        return std::nullopt;
    std::vector<ClaudeUsage::Reading> readings = limits->readings;
    // Puts the five-hour window first; being stable, the sort leaves the other readings in the
    // order they came.
    std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
        return a.window == ClaudeUsage::Window::fiveHour && b.window != ClaudeUsage::Window::fiveHour;
    });
    QStringList parts;
    for (const ClaudeUsage::Reading& reading : readings) {
        const bool fiveHour = reading.window == ClaudeUsage::Window::fiveHour;
        QString part = (fiveHour ? QStringLiteral("5 h ") : QStringLiteral("week "))
            + QString::number(qint64(std::round(reading.percent))) + u'%';
        if (fiveHour)
            part += QStringLiteral(" (resets ") + resetLabel(reading.resetsAt, now) + u')';
        parts << part;
    }
    return name + QStringLiteral(": ") + parts.join(separator);
}

QString counted(std::size_t count, const QString& noun)
{
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString resetLabel(const QDateTime& at, const QDateTime& now)
{
    // Counts calendar days in local time, not spans of 24 hours: at 23:50 a reset at 00:10 is one
    // day away and reads "tomorrow".
    const qint64 days = now.toLocalTime().date().daysTo(at.toLocalTime().date());
    const QString time = formatters::shortTime(at);
    if (days == 0)
        return time;
    if (days == 1)
        return QStringLiteral("tomorrow ") + time;
    // The fixed English locale keeps the weekday in the language of the reply, whatever the system
    // is set to.
    return QLocale(QLocale::English).dayName(at.toLocalTime().date().dayOfWeek(), QLocale::ShortFormat) + u' ' + time;
}

QString endOfDay(const std::optional<Feierabend::Report>& report, const QString& macName)
{
    const QString lead = QStringLiteral("End-of-day check on ") + macName + QStringLiteral(": ");
    if (!report)
        return lead + QStringLiteral("no result.");
    if (report->entries.empty())
        return lead + QStringLiteral("nothing touched today, nothing open.");
    QStringList lines;
    for (const Feierabend::Entry& entry : report->open()) {
        if (std::size_t(lines.size()) == maxProjects)
            break;
        lines << entry.name + QStringLiteral(": ") + entry.summary();
    }
    // Reached only when projects were touched but none is open, so the number counts all entries.
    if (lines.isEmpty())
        return lead + QStringLiteral("everything saved (") + QString::number(report->entries.size())
            + QStringLiteral(" projects).");
    return lead + lines.join(separator);
}

QString limits(const std::optional<ClaudeUsage::Limits>& claude, const std::optional<ClaudeUsage::Limits>& codex,
               const QString& macName, const QDateTime& now)
{
    QStringList lines;
    // The fixed order puts Claude before Codex. The computer's name appears only when neither has
    // readings.
    for (const auto& [name, limits] :
         {std::pair{QStringLiteral("Claude"), claude}, std::pair{QStringLiteral("Codex"), codex}})
        if (const std::optional<QString> text = line(name, limits, now))
            lines << *text;
    if (lines.isEmpty())
        return macName + QStringLiteral(" has no limit numbers right now.");
    return lines.join(QStringLiteral(". ")) + u'.';
}

QString running(const std::vector<SessionWatch::Session>& sessions, const std::optional<Abraeumer::Snapshot>& running,
                const QString& macName)
{
    // Groups by path, so two projects of the same name in different folders keep separate entries.
    // The pointers refer into the caller's vector, which must stay unchanged while they are used.
    std::map<QString, std::vector<const SessionWatch::Session*>> byProject;
    for (const SessionWatch::Session& session : sessions)
        byProject[session.projectPath].push_back(&session);
    QStringList lines;
    for (const auto& [path, group] : byProject) {
        // The set drops duplicates and sorts: sessions with tools b, a, b give "a + b".
        std::set<QString> tools;
        for (const SessionWatch::Session* session : group)
            tools.insert(session->tool);
        // A group exists only once a session was pushed into it, so front() has an element.
        lines << group.front()->projectName + QStringLiteral(": ")
                + QStringList(tools.begin(), tools.end()).join(QStringLiteral(" + "));
    }
    if (running) {
        for (std::size_t i = 0; i < running->servers.size() && i < maxServers; ++i) {
            const Abraeumer::Server& server = running->servers[i];
            lines << server.projectName + QStringLiteral(": ") + server.name + u' ' + Abraeumer::portsLabel(server);
        }
        if (!running->containers.empty())
            lines << counted(running->containers.size(), QStringLiteral("container"));
        if (!running->simulators.empty())
            lines << counted(running->simulators.size(), QStringLiteral("simulator"));
    }
    if (lines.isEmpty())
        return QStringLiteral("Nothing is running on ") + macName + QStringLiteral(" right now.");
    // The hint depends on servers alone; containers or simulators by themselves do not bring it
    // up.
    const bool servers = running && !running->servers.empty();
    return QStringLiteral("Running on ") + macName + QStringLiteral(": ") + lines.join(separator)
        + (servers ? QStringLiteral(". To stop one, say “Stop servers <project>”.") : QString());
}

QCoro::Task<QString> answer(WibbeltStore& store, RemoteOrderVerb verb, QDateTime now, QString macName)
{
    // Turns null when the store is destroyed during a wait. After each co_await it must be tested
    // before the store reference is used, hence its place on the left of the || below.
    QPointer self(&store);
    // The doorman is looked up again after each wait: it may have gone meanwhile.
    RunningRequests* work = RunningRequests::of(store);
    if (verb == RemoteOrderVerb::feierabend || verb == RemoteOrderVerb::laeuft) {
        // Without a doorman nothing is refreshed and the reply uses what the read models already
        // hold.
        if (work) {
            QCoro::Task<> refreshing = work->refreshRunning();
            co_await refreshing;
            if (!self || !(work = RunningRequests::of(store)))
                co_return QString();
            // Both orders need the running refresh first; only the second step differs, the
            // evening check or the session list.
            QCoro::Task<> next = verb == RemoteOrderVerb::feierabend ? work->checkEvening() : work->refreshSessions();
            co_await next;
            if (!self || !RunningRequests::of(store))
                co_return QString();
        }
        if (verb == RemoteOrderVerb::feierabend) {
            const EveningReading* evening = ProjectReadModel::find<EveningReading>(store);
            co_return endOfDay(evening ? evening->eveningReport() : std::nullopt, macName);
        }
        const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(store);
        const RunningReading* found = ProjectReadModel::find<RunningReading>(store);
        co_return running(agents ? agents->sessions() : std::vector<SessionWatch::Session>{},
                          found ? found->running() : std::nullopt, macName);
    }
    if (verb != RemoteOrderVerb::limit)
        co_return QString();
    if (UsageRequests* usage = UsageRequests::of(store)) {
        QCoro::Task<> refreshing = usage->refreshClaudeLimits(now, true);
        co_await refreshing;
        if (!self || !UsageRequests::of(store))
            co_return QString();
    }
    // Uses the time passed in by the caller, not the time after the wait, for both the reading and
    // the reset labels.
    const PanelLimits read = panelReading(store).limits.read(now);
    co_return limits(read.claude, read.codex, macName, now);
}

} // namespace tavrin::ReadOnlyAnswers
