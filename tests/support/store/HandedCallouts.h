#pragma once

// The callouts as the read model hands them on, with no callouts slice behind them: a test sets
// the list, the routing targets, the project names and the vault's notes, and reads what was
// handed in.

#include "Tavrin/ReadModel/CalloutInbox.h"

#include <QHash>

#include <vector>

namespace tavrin::test {

class HandedCallouts final : public CalloutInbox {
public:
    std::vector<Find> list;
    std::vector<CalloutCandidate> routing;
    std::vector<CalloutCandidate> vocabulary;
    QHash<QString, QString> names; // project path → name
    QHash<QString, QString> vaultNotes; // project path → note, relative to the vault
    std::vector<Find> stored;
    int reloads = 0;
    int enrichments = 0; // stores that asked for the enrichment to run on

    const std::vector<Find>& finds() const override { return list; }
    std::vector<Find> activeFinds() const override { return list; }
    std::vector<Find> eingangZurufe() const override { return list; }
    qsizetype paraProjectRowCount() const override { return 0; }
    qsizetype areaCount() const override { return 0; }
    std::optional<QUuid> captureZuruf(const CalloutDraft&) override { return std::nullopt; }
    QCoro::Task<> captureFromClipboard(QString) override { co_return; }
    // Routed by nothing: the draft's callout as it is.
    std::optional<Find> prepareZuruf(const CalloutDraft& draft) const override { return draft.callout(); }
    QCoro::Task<bool> storeZurufNow(Find find, bool enrich) override
    {
        stored.push_back(find);
        enrichments += enrich ? 1 : 0;
        co_return true;
    }
    QCoro::Task<std::optional<QUuid>> storeCallout(Find find) override
    {
        stored.push_back(find);
        co_return find.id;
    }
    QCoro::Task<bool> insertCallout(Find find) override
    {
        stored.push_back(find);
        co_return true;
    }
    QCoro::Task<> reloadAndRemind() override
    {
        ++reloads;
        co_return;
    }
    std::optional<QString> projectName(const std::optional<QString>& path) const override
    {
        return path && names.contains(*path) ? std::optional(names.value(*path)) : std::nullopt;
    }
    std::vector<CalloutCandidate> zurufCandidates() const override { return routing; }
    std::vector<CalloutCandidate> vocabCandidates() const override { return vocabulary; }
    std::optional<QString> vaultNotePath(const QString& projectPath) const override
    {
        return vaultNotes.contains(projectPath) ? std::optional(vaultNotes.value(projectPath)) : std::nullopt;
    }
    void watchCallouts(QObject*, std::function<void()>) const override {}
};

} // namespace tavrin::test
