#pragma once

// Everything a parked, stopped or merged project still holds outside its folder, as one package:
// its agents' allow rules and team rules, its apps' privacy permissions, developer items, build
// leftovers, launch jobs and cloud traces, each with a stable id, what a clean-up can do with it
// and whether it is ticked in advance. Pure values and rules: the store gathers the findings, the
// adviser and the clean-up read the package.

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/FreigabenApp.h"
#include "Tavrin/Lifecycle/CloudTrace.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QSet>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tavrin::ProjectAttachments {

// One allow rule in the project's local agent settings file.
struct AgentRuleKind {
    QString file;
    QString rule;
    AgentRights::Level level = AgentRights::Level::normal;
    bool operator==(const AgentRuleKind&) const = default;
};
// The agent settings file kept in the repository: the team's rules.
struct RepoRulesKind {
    QString file;
    int count = 0;
    bool operator==(const RepoRulesKind&) const = default;
};
struct GrantKind {
    Freigaben::App app;
    QString service;
    bool operator==(const GrantKind&) const = default;
};
struct DevKind {
    DevSpace::Item item;
    bool operator==(const DevKind&) const = default;
};
struct LeftoversKind {
    DiskWatch::ProjectSpace space;
    bool operator==(const LeftoversKind&) const = default;
};
struct AutostartKind {
    Autostart::Job job;
    bool operator==(const AutostartKind&) const = default;
};
struct CloudKind {
    CloudTrace trace;
    bool operator==(const CloudKind&) const = default;
};
using Kind = std::variant<AgentRuleKind, RepoRulesKind, GrantKind, DevKind, LeftoversKind, AutostartKind, CloudKind>;

// What a clean-up can do with an item.
enum class Group {
    restorable = 0, // backed up first, so it can be undone (agent rules)
    permanent = 1, // gone for good (developer items, build leftovers, permissions)
    showOnly = 2, // never touched (team rules, launch jobs, cloud traces)
};

struct Item {
    // Stable within its package: "rule|FILE|RULE", "dev|PATH", "grant|CLIENT|SERVICE", …
    QString id;
    Kind kind;
    Group group = Group::showOnly;
    QString title;
    QString why;
    qint64 bytes = 0;
    // Lives outside this machine (cloud traces).
    bool remote = false;
    bool preselected = false;
    bool operator==(const Item&) const = default;
};

// Only these reach the adviser and the clean-up: agent rules, developer items, build leftovers,
// and permissions of an app that is neither known by its path alone nor the system's own.
bool cleanable(const Item& item);

struct Package {
    QString project;
    QString path;
    PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Park;
    // Someone else's repository (a fork, a client's or a team's): nothing is ticked in advance.
    bool foreign = false;
    std::vector<Item> items;

    // "3 agent rules, 1 of them allows everything · 2 permissions · 1 cloud trace"; empty
    // for a package without items.
    QString summary() const;
    QSet<QString> preselected() const;
    // Whether any item may be cleaned up (and so weighed by the adviser).
    bool hasCleanable() const;
    std::vector<Item> itemsOf(Group group) const;
    bool operator==(const Package&) const = default;
};

// The findings of one project the store hands to the build.
struct Input {
    QString project;
    QString path;
    PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Park;
    bool foreign = false;
    std::vector<AgentRights::Source> agentSources;
    std::vector<Freigaben::App> grants;
    std::vector<Autostart::Job> jobs;
    std::vector<DevSpace::Item> dev;
    std::optional<DiskWatch::ProjectSpace> leftovers;
    std::vector<CloudTrace> cloud;
};

// Agent settings files, developer items, build leftovers, permissions, launch jobs and cloud
// traces, in that order, each list in its input order.
Package build(const Input& input);

} // namespace tavrin::ProjectAttachments
