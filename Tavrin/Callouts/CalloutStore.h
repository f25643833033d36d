#pragma once

// The callouts' slice of the store: the callout operations (store.callouts()), what the lists
// of callouts read, and the signal they follow. Attached once by the application; GUI thread
// only, the database is reached through the I/O pool.

#include "Tavrin/Callouts/CalloutFollowUp.h"
#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/Callouts/ParaBook.h"
#include "Tavrin/Callouts/ProjectFacts.h"
#include "Tavrin/Callouts/ReadmeExcerpts.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class AIProvider;
class AreaSuggester;
class CalloutActions;
class VocabularyBuilder;
class WibbeltStore;

class CalloutStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutStore)

public:
    explicit CalloutStore(WibbeltStore& store);
    ~CalloutStore() override;

    WibbeltStore& store() const { return m_store; }
    // The operations on one callout, on the store's callout database.
    CalloutActions& actions() const;

    // The PARA book: loaded from `path` when the slice is made, saved whole after every change.
    const ParaBook& para() const { return m_para; }
    const QString& paraPath() const { return m_paraPath; }
    void loadPara(const QString& path);
    // Changes the book and saves it at once (unless `save` is off: then savePara() follows).
    void changePara(const std::function<void(ParaBook&)>& edit, bool save = true);
    // Edits a copy; the book takes it and is saved only when `edit` says it changed something.
    bool changeParaIf(const std::function<bool(ParaBook&)>& edit);
    void savePara();

    // Areas: a new one (its id; none for an empty or taken name), a new name, a project moved
    // into an area (`on`) or out of all; each saved at once.
    std::optional<QUuid> addArea(const QString& name);
    void renameArea(const QUuid& id, const QString& name);
    void setProject(const QString& projectPath, const QUuid& id, bool on);

    // Routing by names, on the known projects and the book as they are now.
    std::vector<ZurufRouter::Candidate> zurufCandidates() const;
    std::vector<ZurufRouter::Candidate> vocabCandidates() const;
    Find routeWithoutAI(const Find& find) const;
    // The user chose `path` for a callout with this text: learns the nickname it uses.
    void learnAlias(const QString& text, const QString& path);
    std::vector<CalloutFollowUp::ProjectOption> rueckfrageProjects(const Find& find) const;
    const FolderCache* uniqueFolder(const QString& name) const;
    void snoozeRueckfrage(const QUuid& id, const QDateTime& now);

    // How status lines name a project path and the place a callout lives in.
    std::optional<QString> projectName(const std::optional<QString>& path) const;
    QString placeName(const Find& find) const;

    // The store's AI provider once it is set up; none when there is none.
    QCoro::Task<std::shared_ptr<AIProvider>> readyProvider();

    // The project vocabulary build and the area suggestions.
    VocabularyBuilder& vocabulary() const { return *m_vocabulary; }
    AreaSuggester& areaSuggester() const { return *m_areaSuggester; }

    // The phone's facts per enabled project; README excerpts for the paths in `readmeFor`.
    // Goals come from the installed lookup (none: no goal facts).
    QMap<QString, QJsonObject> projectInfo(const QSet<QString>& readmeFor);
    std::optional<QString> readmeExcerpt(const QString& projectPath);
    void setGoalLookup(ProjectFacts::GoalLookup lookup) { m_goalOf = std::move(lookup); }

Q_SIGNALS:
    // The cached callouts changed.
    void calloutsChanged();
    // The PARA book changed (areas, nicknames, vocabulary, snoozes).
    void paraChanged();

private:
    const CalloutRouter& router() const;

    WibbeltStore& m_store;
    ParaBook m_para;
    QString m_paraPath;
    // The router of the projects and book it was built from; rebuilt when either moved on.
    mutable std::optional<CalloutRouter> m_router;
    mutable qint64 m_routerSteering = -1;
    mutable qint64 m_routerBook = -1;
    qint64 m_bookGeneration = 0;
    ReadmeExcerpts m_readmes;
    ProjectFacts::GoalLookup m_goalOf;
    std::unique_ptr<VocabularyBuilder> m_vocabulary;
    std::unique_ptr<AreaSuggester> m_areaSuggester;
};

} // namespace tavrin
