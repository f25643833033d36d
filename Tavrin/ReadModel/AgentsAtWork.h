#pragma once

// The coding agents at work in the user's projects, as the features that show them read them.
// The doorman's session watch samples them and fills this part.

#include "Tavrin/ReadModel/AgentSessions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavrin {

class AgentsAtWork {
public:
    // The agents at work, from the last sampling.
    virtual const std::vector<SessionWatch::Session>& sessions() const = 0;
    // The distinct tools at work in one project ("Claude", "Codex"), sorted.
    virtual QStringList sessionTools(const QString& path) const = 0;
    // Calls `changed` after each change of the agents at work, as long as `context` lives.
    virtual void watchSessions(QObject* context, std::function<void()> changed) const = 0;

protected:
    AgentsAtWork() = default;
    ~AgentsAtWork() = default;
    AgentsAtWork(const AgentsAtWork&) = default;
    AgentsAtWork& operator=(const AgentsAtWork&) = default;
};

} // namespace tavrin
