#pragma once

// What the analyses show of their runs to the features that start them (the project table, bar
// and page): which projects each kind works on now and the back end they ask. The analyses'
// slice provides it while it is attached; a reader never reaches that slice.

#include "Tavrin/ReadModel/AnalysisState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tavrin {

class AnalysisReading {
public:
    // The projects each kind works on now, the progress lines and the full chain's steps.
    virtual const AnalysisState& state() const = 0;
    // The configured back end's command, as an agent started in a terminal runs it.
    virtual QString providerToolName() const = 0;
    // The configured back end's name, as the user reads it.
    virtual QString providerDisplayName() const = 0;
    // The name of the agent providerToolName() starts, as the user reads it on a button that
    // starts it ("Claude" also for an endpoint, whose agent is Claude Code).
    virtual QString agentDisplayName() const = 0;
    // Calls `changed` after each change of the running analyses, as long as `context` lives.
    virtual void watchRuns(QObject* context, std::function<void()> changed) const = 0;

protected:
    AnalysisReading() = default;
    ~AnalysisReading() = default;
    AnalysisReading(const AnalysisReading&) = default;
    AnalysisReading& operator=(const AnalysisReading&) = default;
};

} // namespace tavrin
