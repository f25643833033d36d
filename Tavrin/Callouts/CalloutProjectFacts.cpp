#include "Tavrin/Callouts/CalloutProjectFacts.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <vector>

namespace tavrin {

CalloutProjectFacts::CalloutProjectFacts(CalloutStore& callouts) : m_callouts(callouts)
{
}

void CalloutProjectFacts::setGoalLookup(ProjectFacts::GoalLookup lookup, GoalFollower follow)
{
    m_goalOf = std::move(lookup);
    m_followGoals = std::move(follow);
}

void CalloutProjectFacts::followGoals(QObject* context, std::function<void()> changed) const
{
    if (m_followGoals)
        m_followGoals(context, std::move(changed));
}

std::optional<ProjectFacts::OpenGoal> CalloutProjectFacts::openGoal(const QString& projectPath) const
{
    return m_goalOf ? m_goalOf(projectPath) : std::nullopt;
}

std::optional<QString> CalloutProjectFacts::vaultNotePath(const QString& projectPath) const
{
    const std::optional<ObsidianVault::Index>& index = m_callouts.vault().vaultIndex();
    if (!index)
        return std::nullopt;
    const auto note = index->note(projectPath);
    return note ? std::optional(note->relPath) : std::nullopt;
}

QMap<QString, QJsonObject> CalloutProjectFacts::projectInfo(const QSet<QString>& readmeFor)
{
    if (!readmeFor.isEmpty())
        readReadmes(readmeFor.values()); // runs on by itself
    return ProjectFacts::projectInfo(m_callouts.store().state().cachedFolders, m_goalOf, readmeFor,
                                     [this](const QString& path) { return readmeExcerpt(path); });
}

std::optional<QString> CalloutProjectFacts::readmeExcerpt(const QString& projectPath) const
{
    return m_readmes.excerpt(projectPath);
}

QCoro::Task<> CalloutProjectFacts::readReadmes(QStringList projectPaths)
{
    const std::vector<ReadmeExcerpts::Look> looks = m_readmes.due(projectPaths, m_callouts.store().now());
    if (looks.empty())
        co_return;
    QPointer self(&m_callouts);
    const std::function<std::vector<ReadmeExcerpts::Reading>()> read = [looks] {
        std::vector<ReadmeExcerpts::Reading> readings;
        for (const ReadmeExcerpts::Look& look : looks)
            readings.push_back(ReadmeExcerpts::read(look));
        return readings;
    };
    const std::vector<ReadmeExcerpts::Reading> readings = co_await runOnIoPool(read);
    if (!self)
        co_return;
    bool kept = false;
    for (const ReadmeExcerpts::Reading& reading : readings)
        kept = m_readmes.apply(reading) || kept;
    if (kept)
        Q_EMIT m_callouts.readmesRead();
}

} // namespace tavrin
