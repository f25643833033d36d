/*
 * Runs scans and installations on the I/O pool and takes their results back into the session. Each
 * coroutine gives the pool its own copy of the environment, holds a QPointer to the session, and
 * checks it after the await before touching a member. m_running, set before the first suspension,
 * keeps a second installation from starting.
 */
#include "Tavrin/Settings/ToolCheckSession.h"

#include "common/Cancelled.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

ToolCheckSession::ToolCheckSession(ToolCheck::Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

void ToolCheckSession::scan()
{
    runScan(); // detached; it writes back only while the session lives
}

QCoro::Task<> ToolCheckSession::runScan()
{
    QPointer self(this);
    auto look = [environment = m_environment] { return ToolCheck::scan(environment); };
    QList<ToolCheck::Status> found;
    try {
        found = co_await runOnIoPool(std::move(look));
    } catch (const Cancelled&) {
        co_return; // the program is ending
    }
    if (!self)
        co_return;
    m_statuses = std::move(found);
    m_scanned = true;
    Q_EMIT changed();
}

ToolCheck::InstallCommand ToolCheckSession::command(const ToolCheck::Tool& tool) const
{
    return ToolCheck::installCommand(tool, m_environment);
}

QList<toolRows::ToolRow> ToolCheckSession::rows() const
{
    QList<toolRows::ToolRow> rows;
    for (const ToolCheck::Status& status : m_statuses) {
        // Looked up by iterator, so that a tool without an entry gives nullopt and not an empty
        // text.
        const auto problem = m_problems.constFind(status.id());
        rows << toolRows::row(status, command(status.tool), m_running,
                              problem == m_problems.constEnd() ? std::nullopt : std::optional<QString>(*problem));
    }
    return rows;
}

void ToolCheckSession::install(const QString& id)
{
    if (m_running)
        return;
    for (const ToolCheck::Status& status : m_statuses) {
        // Tested against the latest statuses, since they may have changed after the user was
        // asked. An unknown id, a tool already found or a missing installer drops the request
        // silently.
        if (status.id() == id && !status.path && !command(status.tool).missing) {
            runInstall(status.tool); // detached; see the class comment
            return;
        }
    }
}

// Takes the tool by value, because the m_statuses entry it came from is replaced before the
// coroutine ends.
QCoro::Task<> ToolCheckSession::runInstall(ToolCheck::Tool tool)
{
    QPointer self(this);
    // Everything up to the co_await still runs inside install(), so the guard there holds from the
    // moment install() returns.
    m_running = tool.id;
    m_problems.remove(tool.id);
    m_output = {QStringLiteral("$ ") + toolRows::commandLine(command(tool))};
    Q_EMIT changed();

    const ProgressRelay<QString> relay(this, [this](const QString& line) {
        addOutput(line);
        Q_EMIT changed();
    });
    auto run = [tool, environment = m_environment, relay] {
        const std::optional<QString> error = ToolCheck::install(tool, environment, relay);
        // Looked for again whether or not the installer reported success: only the search
        // says whether the tool is there.
        return std::pair(error, ToolCheck::scan(environment));
    };
    std::pair<std::optional<QString>, QList<ToolCheck::Status>> ended;
    try {
        ended = co_await runOnIoPool(std::move(run));
    } catch (const Cancelled&) {
        co_return;
    }
    if (!self)
        co_return;
    m_statuses = std::move(ended.second);
    for (const ToolCheck::Status& status : m_statuses) {
        if (status.id() != tool.id)
            continue;
        const std::optional<QString> problem = toolRows::afterInstall(ended.first, status);
        if (problem)
            m_problems.insert(tool.id, *problem);
        addOutput(toolRows::outcomeLine(tool, problem));
    }
    // Cleared before the one closing changed(), so listeners see the new statuses, the outcome and
    // the idle state together.
    m_running.reset();
    Q_EMIT changed();
}

// Once a 401st line arrives, the one at index 1 goes, which leaves the command and the newest 399
// lines.
void ToolCheckSession::addOutput(const QString& line)
{
    m_output << line;
    // The command line stays first.
    if (m_output.size() > outputLines)
        m_output.remove(1, m_output.size() - outputLines);
}

} // namespace tavrin
