#pragma once

// The projects' facts part of the callouts' slice: what the phone shows of each enabled project
// (its name, open goal and README excerpt) and a project's note in the notes vault. READMEs due
// for a look are read on a worker; the slice signals readmesRead() when that changed an excerpt.
// Goals come from the lookup the goals install (none: no goal facts). Owned by the slice
// (CalloutStore).

#include "Tavrin/Callouts/ReadmeExcerpts.h"
#include "Tavrin/ReadModel/ProjectFacts.h"
#include "Tavrin/ReadModel/ProjectFactsReading.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin {

class CalloutStore;

class CalloutProjectFacts final : public ProjectFactsReading {
public:
    explicit CalloutProjectFacts(CalloutStore& callouts);
    CalloutProjectFacts(const CalloutProjectFacts&) = delete;
    CalloutProjectFacts& operator=(const CalloutProjectFacts&) = delete;

    // The phone's facts per enabled project; README excerpts for the paths in `readmeFor`, as
    // far as they have been read: the READMEs due for a look are read on a worker meanwhile.
    QMap<QString, QJsonObject> projectInfo(const QSet<QString>& readmeFor);
    std::optional<QString> readmeExcerpt(const QString& projectPath) const override;
    // Reads the READMEs of these projects that are due for a look, on the I/O pool; ends once
    // what was found is kept.
    QCoro::Task<> readReadmes(QStringList projectPaths);
    std::optional<QString> vaultNotePath(const QString& projectPath) const override;

    // Calls `changed` for `context` whenever the goals behind the lookup change.
    using GoalFollower = std::function<void(QObject* context, std::function<void()> changed)>;
    // The lookup, and how a view follows the goals it reads: a view connects to the goals' own
    // signal, which the slice does not pass on.
    void setGoalLookup(ProjectFacts::GoalLookup lookup, GoalFollower follow = {});
    void followGoals(QObject* context, std::function<void()> changed) const;
    // The project's open goal through the installed lookup; none without one.
    std::optional<ProjectFacts::OpenGoal> openGoal(const QString& projectPath) const override;

private:
    CalloutStore& m_callouts;
    ReadmeExcerpts m_readmes;
    ProjectFacts::GoalLookup m_goalOf;
    GoalFollower m_followGoals;
};

} // namespace tavrin
