#pragma once

// The callouts as the read model hands them on, with no callouts slice behind them: a test sets
// the list, the routing targets, the project names and the vault's notes, and reads what was
// handed in. The other lists, the PARA book, the questions, goals and READMEs stay empty.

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
    std::vector<Find> resourceFinds() const override { return {}; }
    std::vector<Find> archivedZurufe() const override { return {}; }
    std::vector<Find> calloutsForProject(const QString&) const override { return {}; }
    std::vector<Find> zurufeForArea(const QUuid&) const override { return {}; }
    ParaProjects paraProjectRows(const std::vector<SteeringItem>&, std::vector<SteeringItem>) const override
    {
        return {};
    }
    const ParaBook& para() const override { return m_book; }
    Rueckfrage rueckfrage(const Find& find) const override { return {find.id, {}, {}, {}}; }
    std::vector<RueckfrageOption> rueckfrageProjects(const Find&) const override { return {}; }
    const FolderCache* uniqueFolder(const QString&) const override { return nullptr; }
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
    std::optional<ProjectFacts::OpenGoal> openGoal(const QString&) const override { return std::nullopt; }
    std::optional<QString> readmeExcerpt(const QString&) const override { return std::nullopt; }
    QCoro::Task<> readReadmes(QStringList) override { co_return; }
    void watchCallouts(QObject*, std::function<void()>) const override {}

private:
    ParaBook m_book;
};

} // namespace tavrin::test
