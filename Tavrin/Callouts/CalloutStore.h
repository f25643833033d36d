#pragma once

// The callouts' slice of the store: the loaded callouts and the lists the callout pages show
// from them, the callout database with its engines (CalloutActions, the clipboard capture, the
// watch on other writers), and the edits of one callout, each a change through the callout
// actions that runs after the changes called before it. A link callout's page is read for its
// enrichment and kept as its link text (LinkText). It adds its start-up steps ("loadFinds" after
// the provider's set-up, then "watchVoiceMemos") and its daily-check and minute-tick steps.
// Attached once by the application; GUI thread only, the database is reached through the I/O
// pool.

#include "Tavrin/Callouts/CalloutFollowUp.h"
#include "Tavrin/Callouts/CalloutHooks.h"
#include "Tavrin/Callouts/CalloutKnowledge.h"
#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Callouts/ReadmeExcerpts.h"
#include "Tavrin/Callouts/VaultSync.h"
#include "Tavrin/Callouts/VoiceMemoFolder.h"
#include "Tavrin/Callouts/WatchVoiceMemos.h"
#include "Tavrin/ReadModel/CalloutChanges.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/ReadModel/ParaProjects.h"
#include "Tavrin/ReadModel/ProjectFacts.h"
#include "Tavrin/Records/ParaBook.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class AIProvider;
class AreaSuggester;
class CalloutActions;
class CalloutAnswers;
class CalloutReminder;
class ClipboardCapture;
class FindStore;
class NotificationCenter;
class VocabularyBuilder;
class WibbeltStore;

class CalloutStore final : public QObject, public CalloutChanges {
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
    // Why the last preparation of a callout failed, in this session; absent once one succeeded.
    // The callout then no longer counts as being prepared.
    std::optional<QString> preparationFailure(const QUuid& id) const;
    void setPreparationFailure(const QUuid& id, const std::optional<QString>& why);
    // The operations on one callout, on the callout database; the default database is used
    // until one is installed.
    CalloutActions& actions();
    void installCallouts(std::shared_ptr<FindStore> finds, Clock clock);
    // What the views add to the callout work (the desktop's clipboard, the in-app web page);
    // kept for every database installed later.
    const CalloutHooks& hooks() const { return m_hooks; }
    void setHooks(CalloutHooks hooks);
    // The text the application read from the clipboard, captured as a callout.
    QCoro::Task<> captureFromClipboard(QString text) override;
    // Makes the review reminder of the daily check post through `notifications` (which must
    // outlive the slice).
    void installNotifications(NotificationCenter& notifications, Clock clock);
    // The reminder, once installNotifications() has run.
    CalloutReminder* reminder() const { return m_reminder.get(); }
    // The notes vault: its index, the write-back and its last result.
    VaultSync& vault() { return m_vault; }
    const VaultSync& vault() const { return m_vault; }
    std::optional<QString> vaultNotePath(const QString& projectPath) const override;
    LinkReader& links() { return m_links; }

    // The lists, in stored order (newest capture first); see calloutLists.
    std::vector<Find> eingangZurufe() const override;
    std::vector<Find> resourceFinds() const override;
    std::vector<Find> archivedZurufe() const override;
    std::vector<Find> calloutsForProject(const QString& path) const override;
    // Placed in the area, or in a project the area holds in the PARA book.
    std::vector<Find> zurufeForArea(const QUuid& area) const override;
    // The overview over the steering rows; `weiter` is the main window's list of projects to continue.
    // Read at the steering rows' clock, as the other PARA lists are.
    ParaProjects paraProjectRows(const std::vector<SteeringItem>& steering,
                                 std::vector<SteeringItem> weiter) const override;
    // The same over the steering rows of the read model and their Continue list.
    ParaProjects paraProjectRows() const;
    qsizetype paraProjectRowCount() const override;
    qsizetype areaCount() const override { return qsizetype(m_para.areas.size()); }

    // Edits; each ends once written, with the callout and its place on the status line, or a
    // warning there when the database refused it. False when not saved or the callout is gone.
    QCoro::Task<bool> assignZurufToProject(QUuid id, std::optional<QString> project) override;
    QCoro::Task<bool> assignZurufToArea(QUuid id, std::optional<QUuid> area) override;
    QCoro::Task<bool> setZurufType(QUuid id, ZurufType type) override;
    // A title of only blanks keeps the old title; the type still applies.
    QCoro::Task<bool> editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type) override;
    QCoro::Task<bool> archiveZuruf(QUuid id) override;
    QCoro::Task<bool> reopenZuruf(QUuid id);
    std::optional<Find> prepareZuruf(const CalloutDraft& draft) const override;
    QCoro::Task<bool> storeZurufNow(Find find, bool enrich) override;
    // A prepared callout the user typed: stored (and enriched) as storeZurufNow does, unless a
    // listed callout holds the same words, which is brought back up instead, as a capture from
    // the clipboard does. The id of the callout holding the words; absent when not stored.
    QCoro::Task<std::optional<QUuid>> storeOrBringBackUp(Find find);
    QCoro::Task<std::optional<QUuid>> storeCallout(Find find) override;
    QCoro::Task<bool> insertCallout(Find find) override;
    QCoro::Task<> reloadAndRemind() override;
    // Prepares, stores and enriches in the background; the new callout's id at once.
    std::optional<QUuid> captureZuruf(const CalloutDraft& draft) override;
    void watchCallouts(QObject* context, std::function<void()> changed) const override;
    // Reads a stored callout's link again and enriches it anew; nothing when it is not listed.
    QCoro::Task<> rereadLink(QUuid id);

    // Any change of one callout, reported like the edits above.
    QCoro::Task<bool> change(QUuid id, std::function<void(Find&)> change) override;
    QCoro::Task<bool> changeQuietly(QUuid id, std::function<void(Find&)> edit) override;
    QCoro::Task<bool> noteAnswer(QUuid id, QString answer) override;
    QCoro::Task<> forgetCallout(QUuid id) override;
    QCoro::Task<> reloadCallouts() override;
    // The short answer to a question or task (CalloutAnswers).
    QCoro::Task<> answerZuruf(QUuid id, bool force);
    const CalloutKnowledge& knowledge() const { return m_knowledge; }
    void setKnowledge(CalloutKnowledge knowledge) { m_knowledge = std::move(knowledge); }
    // The text of a callout spoken into the watch, transcribed from its recording with the
    // projects' names as vocabulary (WatchVoiceMemos); absent: it waits for a later pass.
    // The one installed on this computer, or `transcriber`.
    QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now) override;
    QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now,
                                                            WatchVoiceMemos::Transcriber transcriber);
    // A recording from the watch made a callout of `id`: transcribed, routed, stored and prepared.
    // None when stored; else why not: not transcribed yet (a later look tries again), no words
    // recognized (nothing is stored for a recording without words), or not stored.
    QCoro::Task<std::optional<QString>> takeVoiceMemo(QUuid id, QString audioPath, QString source,
                                                      WatchVoiceMemos::Transcriber transcriber = {});
    // From now on every new recording in `folder` becomes a callout (VoiceMemoFolder).
    void watchVoiceMemos(const QString& folder);

    // The PARA book: loaded from `path` when the slice is made, saved whole after every change.
    const ParaBook& para() const override { return m_para; }
    const QString& paraPath() const { return m_paraPath; }
    void loadPara(const QString& path);
    // Changes the book and saves it at once (unless `save` is off: then savePara() follows).
    void changePara(const std::function<void(ParaBook&)>& edit, bool save = true);
    // Edits a copy; the book takes it and is saved only when `edit` says it changed something.
    bool changeParaIf(const std::function<bool(ParaBook&)>& edit);
    // A failure, reported on the status line and in the log, when the file could not be written.
    Result<void> savePara();

    // Areas: a new one (its id; none for an empty or taken name), a new name, a project moved
    // into an area (`on`) or out of all; each saved at once.
    std::optional<QUuid> addArea(const QString& name);
    void renameArea(const QUuid& id, const QString& name);
    void setProject(const QString& projectPath, const QUuid& id, bool on);
    // Removes the area from the book (its projects then belong to no area) and takes it off
    // its callouts, which keep their project; ends when every callout is written.
    QCoro::Task<> deleteArea(QUuid id);

    // Routing by names, on the known projects and the book as they are now.
    std::vector<ZurufRouter::Candidate> zurufCandidates() const override;
    std::vector<ZurufRouter::Candidate> vocabCandidates() const override;
    Find routeWithoutAI(const Find& find) const;
    // The user chose `path` for a callout with this text: learns the nickname it uses.
    void learnAlias(const QString& text, const QString& path);
    CalloutFollowUp::Rueckfrage rueckfrage(const Find& find) const override;
    std::vector<CalloutFollowUp::ProjectOption> rueckfrageProjects(const Find& find) const override;
    const FolderCache* uniqueFolder(const QString& name) const override;
    void snoozeRueckfrage(const QUuid& id, const QDateTime& now) override;

    // How status lines name a project path and the place a callout lives in.
    std::optional<QString> projectName(const std::optional<QString>& path) const override;
    QString placeName(const Find& find) const;

    // The store's AI provider once it is set up; none when there is none.
    QCoro::Task<std::shared_ptr<AIProvider>> readyProvider();

    // The project vocabulary build and the area suggestions.
    VocabularyBuilder& vocabulary() const { return *m_vocabulary; }
    AreaSuggester& areaSuggester() const { return *m_areaSuggester; }

    // The phone's facts per enabled project; README excerpts for the paths in `readmeFor`, as
    // far as they have been read: the READMEs due for a look are read on a worker meanwhile, and
    // readmesRead() follows when that changed an excerpt. Goals come from the installed lookup
    // (none: no goal facts).
    QMap<QString, QJsonObject> projectInfo(const QSet<QString>& readmeFor);
    std::optional<QString> readmeExcerpt(const QString& projectPath) const override;
    // Reads the READMEs of these projects that are due for a look, on the I/O pool; ends once
    // what was found is kept.
    QCoro::Task<> readReadmes(QStringList projectPaths) override;
    // Calls `changed` for `context` whenever the goals behind the lookup change.
    using GoalFollower = std::function<void(QObject* context, std::function<void()> changed)>;
    // The lookup, and how a view follows the goals it reads: a view connects to the goals' own
    // signal, which this slice does not pass on.
    void setGoalLookup(ProjectFacts::GoalLookup lookup, GoalFollower follow = {})
    {
        m_goalOf = std::move(lookup);
        m_followGoals = std::move(follow);
    }
    void followGoals(QObject* context, std::function<void()> changed) const
    {
        if (m_followGoals)
            m_followGoals(context, std::move(changed));
    }
    // The project's open goal through the installed lookup; none without one.
    std::optional<ProjectFacts::OpenGoal> openGoal(const QString& projectPath) const override
    {
        return m_goalOf ? m_goalOf(projectPath) : std::nullopt;
    }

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
    void addStartupSteps();
    // What the slice itself adds to the callout work: link reading, routing, answers, areas.
    void installOwnHooks();
    QCoro::Task<> takeMemoFromFolder(QUuid id, QString path);
    const CalloutRouter& router() const;
    // Reads the callout's link, keeps what it said as the callout's link text (when it said
    // anything) and returns what the AI is told of it.
    QCoro::Task<QString> readLinkOf(Find find);
    static void keepPoints(const Find& find, const QStringList& points);
    // "preparing…" in the status line, until the enrichment announces the callout's place.
    void showPreparing();
    // The enrichment of a stored callout: merged into its row as it is then, announced with the
    // callout and its place, and a question or task answered after that.
    QCoro::Task<> annotateInBackground(Find find, std::optional<QString> linkContent = std::nullopt);

    WibbeltStore& m_store;
    std::vector<Find> m_finds;
    QHash<QUuid, QString> m_preparationFailures;
    CalloutHooks m_hooks;
    LinkReader m_links;
    std::unique_ptr<CalloutAnswers> m_answers;
    ParaBook m_para;
    // The PARA file could not be read and no copy of it was kept: it is not replaced until one is.
    bool m_paraGuarded = false;
    QString m_paraPath;
    // The router of the projects and book it was built from; rebuilt when either moved on.
    mutable std::optional<CalloutRouter> m_router;
    mutable qint64 m_routerSteering = -1;
    mutable qint64 m_routerBook = -1;
    qint64 m_bookGeneration = 0;
    ReadmeExcerpts m_readmes;
    CalloutKnowledge m_knowledge;
    ProjectFacts::GoalLookup m_goalOf;
    GoalFollower m_followGoals;
    std::unique_ptr<VocabularyBuilder> m_vocabulary;
    std::unique_ptr<AreaSuggester> m_areaSuggester;
    WatchVoiceMemos m_voiceMemos;
    std::unique_ptr<VoiceMemoFolder> m_memoFolder;
    // The engines use the list and the hooks above, so they go before them.
    std::unique_ptr<CalloutActions> m_actions;
    std::unique_ptr<ClipboardCapture> m_capture;
    std::unique_ptr<CalloutReminder> m_reminder;
    // Last, so that its work stops first.
    VaultSync m_vault;
};

} // namespace tavrin
