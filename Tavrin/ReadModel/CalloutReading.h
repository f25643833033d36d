#pragma once

// The callouts as other features read them: the list as loaded, the open ones, the Inbox and the
// other lists of the PARA places, and a watch on their changes. The callouts feature fills it; a
// reader never reaches its slice.

#include "portfolio-library/Callouts/Find.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class CalloutReading {
public:
    // The callouts as loaded, newest capture first.
    virtual const std::vector<Find>& finds() const = 0;
    // The callouts still open (new or reviewed), in list order.
    virtual std::vector<Find> activeFinds() const = 0;
    // The Inbox: the callouts not yet placed, in list order.
    virtual std::vector<Find> eingangZurufe() const = 0;
    // The other lists, in stored order: the resources, the archive, a project's callouts and an
    // area's (placed in it, or in a project the area holds).
    virtual std::vector<Find> resourceFinds() const = 0;
    virtual std::vector<Find> archivedZurufe() const = 0;
    virtual std::vector<Find> findsForProject(const QString& path) const = 0;
    virtual std::vector<Find> findsForArea(const QUuid& area) const = 0;
    // Why the callout database could not be read at the last load (the lists then hold what was
    // read before); absent when it was.
    virtual const std::optional<QString>& readProblem() const = 0;
    // Calls `changed` after each change of the callouts, as long as `context` lives.
    virtual void watchCallouts(QObject* context, std::function<void()> changed) const = 0;

protected:
    CalloutReading() = default;
    ~CalloutReading() = default;
    CalloutReading(const CalloutReading&) = default;
    CalloutReading& operator=(const CalloutReading&) = default;
};

} // namespace tavrin
