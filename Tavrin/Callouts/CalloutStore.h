#pragma once

// The callouts' slice of the store: the loaded callouts and the lists the callout pages show
// from them, the callout database with its engines (CalloutActions, the watch on other writers),
// and the parts it owns, each a class of its own: the capture of new callouts (CalloutCapture),
// the edits of one callout (CalloutEdits), the routing by names (CalloutRouting), the PARA book
// (CalloutPara), the projects' facts (CalloutProjectFacts) and the notes vault (VaultSync). Each
// edit is a change through the callout actions that runs after the changes called before it. It
// adds its start-up steps ("loadFinds" after the provider's set-up, then "watchVoiceMemos") and
// its daily-check and minute-tick steps. It fills the read model's callouts and answers the
// requests the application hands to the features that write callouts. Attached once by the
// application; GUI thread only, the database is reached through the I/O pool.

#include "Tavrin/Callouts/CalloutCapture.h"
#include "Tavrin/Callouts/CalloutEdits.h"
#include "Tavrin/Callouts/CalloutHooks.h"
#include "Tavrin/Callouts/CalloutKnowledge.h"
#include "Tavrin/Callouts/CalloutPara.h"
#include "Tavrin/Callouts/CalloutProjectFacts.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/CalloutRouting.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/CalloutReading.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class AIProvider;
class AreaSuggester;
class CalloutActions;
class CalloutAnswers;
class CalloutReminder;
class FindStore;
class NotificationCenter;
class VocabularyBuilder;
class WibbeltStore;

class CalloutStore final : public QObject, public CalloutReading, public CalloutInbox, public CalloutRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutStore)

public:
    explicit CalloutStore(WibbeltStore& store);
    ~CalloutStore() override;

    using Clock = std::function<QDateTime()>;

    WibbeltStore& store() const { return m_store; }
    // The callouts as loaded, newest capture first. Writing a list equal to the current one
    // signals nothing.
    const std::vector<Find>& finds() const override { return m_finds; }
    std::vector<Find> activeFinds() const override;
    void setFinds(std::vector<Find> finds);
    // Why the last load could not read the callout database (CalloutReading::readProblem); absent
    // once one did. The lists then hold what was read before, which is no sign of an empty Inbox.
    void setReadProblem(std::optional<QString> problem);
    // The lists, in stored order (newest capture first); see calloutLists.
    std::vector<Find> eingangZurufe() const override;
    std::vector<Find> resourceFinds() const override;
    std::vector<Find> archivedZurufe() const override;
    std::vector<Find> findsForProject(const QString& path) const override;
    // Placed in the area, or in a project the area holds in the PARA book.
    std::vector<Find> findsForArea(const QUuid& area) const override;
    void watchCallouts(QObject* context, std::function<void()> changed) const override;

    // The operations on one callout, on the callout database; the default database is used
    // until one is installed.
    CalloutActions& actions();
    void installCallouts(std::shared_ptr<FindStore> finds, Clock clock);
    // What the views add to the callout work (the desktop's clipboard, the in-app web page);
    // kept for every database installed later.
    const CalloutHooks& hooks() const { return m_hooks; }
    void setHooks(CalloutHooks hooks);
    // Makes the review reminder of the daily check post through `notifications` (which must
    // outlive the slice).
    void installNotifications(NotificationCenter& notifications, Clock clock);
    // The reminder, once installNotifications() has run.
    CalloutReminder* reminder() const { return m_reminder.get(); }

    // The parts: new callouts, the edits of one, the PARA book, the routing by names, the
    // projects' facts and the notes vault (its index, the write-back and its last result).
    CalloutCapture& capture() override { return m_capture; }
    const CalloutCapture& capture() const { return m_capture; }
    CalloutEdits& changes() override { return m_edits; }
    CalloutPara& para() { return m_para; }
    const CalloutPara& para() const override { return m_para; }
    CalloutRouting& routing() { return m_routing; }
    const CalloutRouting& routing() const override { return m_routing; }
    CalloutProjectFacts& facts() { return m_facts; }
    const CalloutProjectFacts& facts() const override { return m_facts; }
    VaultSync& vault() { return m_vault; }
    const VaultSync& vault() const { return m_vault; }
    // The read model's view of the parts.
    const CalloutReading& list() const override { return *this; }
    const CalloutInbox& reading() const override { return *this; }

    // The short answer to a question or task (CalloutAnswers).
    QCoro::Task<> answerZuruf(QUuid id, bool force);
    const CalloutKnowledge& knowledge() const { return m_knowledge; }
    void setKnowledge(CalloutKnowledge knowledge) { m_knowledge = std::move(knowledge); }
    // The store's AI provider once it is set up; none when there is none.
    QCoro::Task<std::shared_ptr<AIProvider>> readyProvider();
    // The project vocabulary build and the area suggestions.
    VocabularyBuilder& vocabulary() const { return *m_vocabulary; }
    AreaSuggester& areaSuggester() const { return *m_areaSuggester; }

Q_SIGNALS:
    // The loaded callouts changed: once per write that changed the list.
    void calloutsChanged();
    // The PARA book changed (areas, nicknames, vocabulary, snoozes).
    void paraChanged();
    // The vocabulary build or the area suggestions moved on.
    void areaWorkChanged();
    // README excerpts for the project facts arrived.
    void readmesRead();

private:
    const std::optional<QString>& readProblem() const override { return m_readProblem; }
    void addStartupSteps();
    // What the slice itself adds to the callout work: link reading, routing, answers, areas.
    void installOwnHooks();

    WibbeltStore& m_store;
    std::vector<Find> m_finds;
    std::optional<QString> m_readProblem;
    CalloutHooks m_hooks;
    std::unique_ptr<CalloutAnswers> m_answers;
    CalloutPara m_para;
    CalloutRouting m_routing;
    CalloutProjectFacts m_facts;
    CalloutKnowledge m_knowledge;
    std::unique_ptr<VocabularyBuilder> m_vocabulary;
    std::unique_ptr<AreaSuggester> m_areaSuggester;
    CalloutEdits m_edits;
    // The engines use the list and the hooks above, so they go before them.
    std::unique_ptr<CalloutActions> m_actions;
    CalloutCapture m_capture;
    std::unique_ptr<CalloutReminder> m_reminder;
    // Last, so that its work stops first.
    VaultSync m_vault;
};

} // namespace tavrin
