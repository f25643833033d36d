#pragma once

// A store over one generated repository, with a stand-in for Claude Code as the only agent:
// what the mission benchmarks set up before they time anything.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QByteArray>
#include <QString>

namespace tavrin::bench {

class OneProjectStore final {
public:
    // Under `root`: the repository, the store's files and bin/claude running `agentScript`,
    // which the tool search then finds first.
    OneProjectStore(const QString& root, const QByteArray& agentScript);
    OneProjectStore(const OneProjectStore&) = delete;
    OneProjectStore& operator=(const OneProjectStore&) = delete;

    WibbeltStore& store() { return m_store; }
    const ProjectScanner::DiscoveredProject& project() const { return m_project; }
    const QString& agent() const { return m_agent; }

private:
    QString m_agent;
    DecisionLedgerStore m_ledger;
    WibbeltStore m_store;
    ProjectScanner::DiscoveredProject m_project;
};

} // namespace tavrin::bench
