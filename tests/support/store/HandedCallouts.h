/*
 * One object plays both sides of the callouts: the inbox that is read and the requests that write.
 * Each accessor for a part returns this same object, so it must outlive whoever keeps one of those
 * references. Reads answer from the public fields, which a test fills directly. Writes go to
 * `stored` and the counters and never flow back into `callouts`, so a stored callout does not show
 * up in a later read.
 */
#pragma once

// The callouts as the read model and the callouts' requests hand them on, with no callouts slice
// behind them: a test sets the list, the routing targets, the project names and the vault's
// notes, and reads what was handed in. The other lists, the PARA book, the questions, goals and
// READMEs stay empty; a change of one callout is never saved.

#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/ReadModel/CalloutInbox.h"

#include <QHash>

#include <vector>

namespace tavrin::test {

class HandedCallouts final : public CalloutInbox,
                             public CalloutReading,
                             public ParaReading,
                             public RoutingReading,
                             public ProjectFactsReading,
                             public CalloutRequests,
                             public CalloutIntake,
                             public CalloutChanges {
public:
    // Answers finds(), activeFinds() and eingangZurufe() alike, without any filter: a callout put
    // here counts as active and as waiting in the inbox whatever its own state says.
    std::vector<Find> callouts;
    std::vector<CalloutCandidate> targets;
    std::vector<CalloutCandidate> vocabulary;
    QHash<QString, QString> names; // project path → name
    // Independent of the lists: setting it makes readProblem() report a reason, while `callouts`
    // is still handed out as it stands.
    std::optional<QString> unreadable; // why the database could not be read
    QHash<QString, QString> vaultNotes; // project path → note, relative to the vault
    // Filled by storeZurufNow(), storeCallout() and insertCallout() in the order of the calls;
    // storing the same callout twice leaves two entries.
    std::vector<Find> stored;
    // Counts reloadCallouts() and reloadAndRemind() together, so the number alone does not tell
    // which of them ran.
    int reloads = 0;
    int enrichments = 0; // stores that asked for the enrichment to run on

    // The read model's parts.
    const CalloutReading& list() const override { return *this; }
    const ParaReading& para() const override { return *this; }
    const RoutingReading& routing() const override { return *this; }
    const ProjectFactsReading& facts() const override { return *this; }

    const std::vector<Find>& finds() const override { return callouts; }
    std::vector<Find> activeFinds() const override { return callouts; }
    std::vector<Find> eingangZurufe() const override { return callouts; }
    std::vector<Find> resourceFinds() const override { return {}; }
    std::vector<Find> archivedZurufe() const override { return {}; }
    std::vector<Find> findsForProject(const QString&) const override { return {}; }
    std::vector<Find> findsForArea(const QUuid&) const override { return {}; }
    // The callback is dropped, so changing `callouts` later notifies nobody; a test has to prompt
    // the reader itself.
    void watchCallouts(QObject*, std::function<void()>) const override {}
    const std::optional<QString>& readProblem() const override { return unreadable; }

    const ParaBook& book() const override { return m_book; }
    ParaProjects paraProjectRows(const std::vector<SteeringItem>&, std::vector<SteeringItem>) const override
    {
        return {};
    }
    qsizetype paraProjectRowCount() const override { return 0; }
    qsizetype areaCount() const override { return 0; }

    // Routed by nothing: the draft's callout as it is.
    std::optional<Find> prepareZuruf(const CalloutDraft& draft) const override { return draft.callout(); }
    std::vector<CalloutCandidate> zurufCandidates() const override { return targets; }
    std::vector<CalloutCandidate> vocabCandidates() const override { return vocabulary; }
    std::optional<QString> projectName(const std::optional<QString>& path) const override
    {
        // The null check comes first because `*path` needs a value. Testing contains() keeps an
        // unknown path apart from one with an empty name: with only "/p/a" → "A" set, "/p/a" gives
        // "A" and "/p/b" gives nothing.
        return path && names.contains(*path) ? std::optional(names.value(*path)) : std::nullopt;
    }
    const FolderCache* uniqueFolder(const QString&) const override { return nullptr; }
    // Only the id is carried over, so the result can still be matched to its callout; the other
    // parts are empty.
    Rueckfrage rueckfrage(const Find& find) const override { return {find.id, {}, {}, {}}; }
    std::vector<RueckfrageOption> rueckfrageProjects(const Find&) const override { return {}; }

    std::optional<QString> vaultNotePath(const QString& projectPath) const override
    {
        return vaultNotes.contains(projectPath) ? std::optional(vaultNotes.value(projectPath)) : std::nullopt;
    }
    std::optional<ProjectFacts::OpenGoal> openGoal(const QString&) const override { return std::nullopt; }
    std::optional<QString> readmeExcerpt(const QString&) const override { return std::nullopt; }

    // The requests.
    CalloutIntake& capture() override { return *this; }
    CalloutChanges& changes() override { return *this; }
    const CalloutInbox& reading() const override { return *this; }

    // A QCoro task runs at once up to its first suspension, and this one has none before its end:
    // the callout is recorded by the time the call returns, even if the task is awaited later.
    QCoro::Task<bool> storeZurufNow(Find find, bool enrich) override
    {
        stored.push_back(find);
        enrichments += enrich ? 1 : 0;
        co_return true;
    }
    // Refuses the draft and leaves no trace in `stored`, unlike the three calls that take a
    // finished callout.
    std::optional<QUuid> captureZuruf(const CalloutDraft&) override { return std::nullopt; }
    QCoro::Task<> captureFromClipboard(QString) override { co_return; }
    QCoro::Task<std::optional<QUuid>> storeCallout(Find find) override
    {
        stored.push_back(find);
        // Reports success with the callout's own id, so a test that compares ids must set one on
        // the callout it hands in.
        co_return find.id;
    }
    QCoro::Task<bool> insertCallout(Find find) override
    {
        stored.push_back(find);
        co_return true;
    }
    QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid, QString, QDateTime) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<> reloadCallouts() override
    {
        ++reloads;
        co_return;
    }
    QCoro::Task<> reloadAndRemind() override
    {
        ++reloads;
        co_return;
    }
    QCoro::Task<> readReadmes(QStringList) override { co_return; }

    QCoro::Task<bool> assignCalloutToProject(QUuid, std::optional<QString>) override { co_return false; }
    QCoro::Task<bool> assignCalloutToArea(QUuid, std::optional<QUuid>) override { co_return false; }
    QCoro::Task<bool> setZurufType(QUuid, ZurufType) override { co_return false; }
    QCoro::Task<bool> editZuruf(QUuid, std::optional<QString>, std::optional<ZurufType>) override { co_return false; }
    QCoro::Task<bool> archiveZuruf(QUuid) override { co_return false; }
    // The function passed in is never run, here or in changeQuietly(), so an effect expected from
    // inside it does not happen.
    QCoro::Task<bool> change(QUuid, std::function<void(Find&)>) override { co_return false; }
    QCoro::Task<bool> changeQuietly(QUuid, std::function<void(Find&)>) override { co_return false; }
    QCoro::Task<bool> noteAnswer(QUuid, QString) override { co_return false; }
    void snoozeRueckfrage(const QUuid&, const QDateTime&) override {}
    QCoro::Task<> forgetCallout(QUuid) override { co_return; }

private:
    // Kept as a member because book() returns a reference, which a temporary could not back.
    ParaBook m_book;
};

} // namespace tavrin::test
