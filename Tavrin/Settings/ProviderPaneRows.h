#pragma once

// What the AI provider pane offers and shows, from the stored choice alone: the choices of its
// pickers, which rows the chosen back end brings, the endpoint that data leaves for, and the
// status row's look.

#include "common/StatusEntry.h"

#include <QString>

#include <vector>

namespace tavrin::providerPane {

// One entry of a picker: the value stored in the configuration and its label.
struct Choice {
    QString value;
    QString label;

    bool operator==(const Choice&) const = default;
};

// "claude", "codex", "jcode", "jcode-acp", "openai", in picker order.
const std::vector<Choice>& providers();
// The quick triage's model, and the model of deep analyses, chat and missions.
const std::vector<Choice>& triageModels();
const std::vector<Choice>& analysisModels();
// The picker position of a stored value; -1 (no selection) for a value the choices lack.
int indexOf(const std::vector<Choice>& choices, const QString& value);

// The rows that depend on the chosen back end. A value that is none of the choices shows none
// of them, except the agent box for any "-acp" value.
struct Rows {
    bool subscriptionFallback = false;
    bool endpoint = false;
    bool jcodeModel = false;
    bool claudeModels = false;
    bool agentMode = false;

    bool operator==(const Rows&) const = default;
};
Rows rows(const QString& aiProvider);

// Who the requests go to: the vendor(s) behind the subscriptions, the user's endpoint, or jcode's
// model vendor for anything else.
QString endpointLabel(const QString& aiProvider, bool subscriptionFallback);
// The first line of "What Leaves Your Mac", naming that endpoint.
QString endpointLine(const QString& aiProvider, bool subscriptionFallback);

// The status row: a warning for a failure from any feature, shown by the row's symbol, so the
// text goes without a mark; "—" for no message.
struct StatusRow {
    bool warning = false;
    QString text;

    bool operator==(const StatusRow&) const = default;
};
StatusRow statusRow(const StatusEntry& status);

} // namespace tavrin::providerPane
