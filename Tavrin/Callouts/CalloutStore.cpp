#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutAnswers.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutReminder.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/OtherCalloutWriters.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/Callouts/VoiceMemoFolder.h"
#include "Tavrin/Callouts/YouTubeTranscript.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store)
    : m_store(store),
      m_answers(std::make_unique<CalloutAnswers>(*this)),
      m_para(*this),
      m_routing(*this),
      m_facts(*this),
      m_vocabulary(std::make_unique<VocabularyBuilder>(*this)),
      m_areaSuggester(std::make_unique<AreaSuggester>(*this)),
      m_edits(*this),
      m_capture(*this),
      m_vault(store)
{
    // New and changed callouts reach the vault's inbox a little later, in one run per burst.
    connect(this, &CalloutStore::calloutsChanged, &m_vault, &VaultSync::scheduleVaultSync);
    m_vault.setCallouts([this] { return m_finds; });
    // A link callout's note carries what was read of its link, as the enrichment kept it.
    m_vault.setPageReader([](const Find& find) { return LinkText::load(find.id); });
    // One that has none yet is read when it is filed.
    m_vault.setLinkFetcher([this](QUrl url) { return m_capture.links().readLink(std::move(url)); });
    m_para.loadPara(ParaBook::defaultPath());
    addStartupSteps();
    // The program's store, and the callout file's connection with it, live on past the quit:
    // the write-ahead log goes into the file as the program quits, so a copy of the file alone
    // holds the callouts.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_actions)
                m_actions->findStore()->checkpoint();
        });
    // What is said in a linked video comes from its subtitles, read by yt-dlp on a worker.
    m_capture.links().setTranscriptFetch([](QString videoId) -> QCoro::Task<std::optional<QString>> {
        const std::function<std::optional<QString>()> fetch = [videoId] { return YouTubeTranscript::fetch(videoId); };
        co_return co_await runOnIoPool(fetch);
    });
    installOwnHooks();
    // The minute tick reads the vault index on every fifth pass, window shown or not.
    store.dailyCheck().minuteTick().addStep(
        QStringLiteral("refreshVault"), [this] { return m_vault.refreshVault(); }, 5, false);
    connect(m_vocabulary.get(), &VocabularyBuilder::changed, this, &CalloutStore::areaWorkChanged);
    connect(m_areaSuggester.get(), &AreaSuggester::changed, this, &CalloutStore::areaWorkChanged);
    if (!ProjectReadModel::find<CalloutInbox>(store))
        ProjectReadModel::forOwners(store).provide<CalloutInbox>(this);
}

void CalloutStore::addStartupSteps()
{
    // Captures compare with the loaded callouts: without them a text stored in an earlier
    // session would be stored again.
    m_store.startup().insertAfter(QStringLiteral("setupProvider"), QStringLiteral("loadFinds"),
                                  [this] { return actions().loadFinds(); });
    // Recordings from the watch become callouts once the stored ones are known, so that one
    // taken in an earlier run is not taken again.
    m_store.startup().insertAfter(QStringLiteral("loadFinds"), QStringLiteral("watchVoiceMemos"),
                                  [this]() -> QCoro::Task<> {
                                      m_capture.watchVoiceMemos(VoiceMemoFolder::defaultPath());
                                      co_return;
                                  });
}

void CalloutStore::installOwnHooks()
{
    QPointer self(this);
    m_hooks.linkContent = [self](Find find) -> QCoro::Task<QString> {
        if (!self)
            co_return QString();
        QCoro::Task<QString> reading = self->m_capture.readLinkOf(std::move(find));
        co_return co_await reading;
    };
    m_hooks.linkPoints = &CalloutCapture::keepPoints;
    m_hooks.route = [self](const Find& find) { return self ? self->m_routing.routeWithoutAI(find) : find; };
    // A question or a small task gets its answer once the AI has typed it.
    m_hooks.enriched = [self](const Find& find) {
        if (self && (find.type == ZurufType::Frage || find.type == ZurufType::Auftrag))
            self->answerZuruf(find.id, false); // runs on by itself
    };
    // The AI may file a callout under an area of the book as it is when it answers.
    m_hooks.areas = [self] {
        std::vector<CalloutArea> areas;
        for (const ParaBook::Area& area : self ? self->m_para.book().areas : std::vector<ParaBook::Area>())
            areas.push_back({area.id, area.name});
        return areas;
    };
    // The AI then knows the projects by the words the user speaks of them in.
    m_hooks.aliases = [self](const QString& path) {
        return self ? self->m_para.book().vocab.value(path).aliases : QStringList();
    };
}

CalloutStore::~CalloutStore()
{
    if (ProjectReadModel::find<CalloutInbox>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<CalloutInbox>(nullptr);
    CalloutDoor::closeOn(m_store, this);
}

void CalloutStore::watchCallouts(QObject* context, std::function<void()> changed) const
{
    connect(this, &CalloutStore::calloutsChanged, context, std::move(changed));
}

std::vector<Find> CalloutStore::activeFinds() const
{
    std::vector<Find> active;
    for (const Find& find : m_finds) {
        if (find.status == Find::Status::New || find.status == Find::Status::Reviewed)
            active.push_back(find);
    }
    return active;
}

QCoro::Task<> CalloutStore::answerZuruf(QUuid id, bool force)
{
    return m_answers->answerZuruf(id, force);
}

void CalloutStore::setFinds(std::vector<Find> finds)
{
    if (finds == m_finds)
        return;
    m_finds = std::move(finds);
    Q_EMIT calloutsChanged();
}

void CalloutStore::setReadProblem(std::optional<QString> problem)
{
    if (problem == m_readProblem)
        return;
    m_readProblem = std::move(problem);
    if (m_readProblem)
        m_store.reportFailure(lcStore(), QStringLiteral("Callouts could not be read"),
                              QStringLiteral("Callouts could not be read: ") + *m_readProblem);
    Q_EMIT calloutsChanged();
}

CalloutActions& CalloutStore::actions()
{
    if (!m_actions)
        installCallouts(std::make_shared<FindStore>(), [this] { return m_store.now(); });
    return *m_actions;
}

void CalloutStore::installCallouts(std::shared_ptr<FindStore> finds, Clock clock)
{
    m_capture.dropClipboard();
    m_actions = std::make_unique<CalloutActions>(*this, std::move(finds));
    m_actions->setHooks(m_hooks);
    m_actions->watchOtherWriters(OtherCalloutWriters::defaultInterval);
    m_capture.installClipboard(*m_actions, std::move(clock));
}

void CalloutStore::setHooks(CalloutHooks hooks)
{
    m_hooks = std::move(hooks);
    if (m_actions)
        m_actions->setHooks(m_hooks);
}

void CalloutStore::installNotifications(NotificationCenter& notifications, Clock clock)
{
    m_reminder = std::make_unique<CalloutReminder>(*this, notifications, std::move(clock));
    m_store.dailyCheck().setStep(QStringLiteral("notifyDueFinds"),
                                 [reminder = m_reminder.get()] { return reminder->notifyDueFinds(); });
}

std::vector<Find> CalloutStore::eingangZurufe() const
{
    return calloutLists::inbox(m_finds);
}

std::vector<Find> CalloutStore::resourceFinds() const
{
    return calloutLists::resources(m_finds);
}

std::vector<Find> CalloutStore::archivedZurufe() const
{
    return calloutLists::archived(m_finds);
}

std::vector<Find> CalloutStore::findsForProject(const QString& path) const
{
    return calloutLists::forProject(m_finds, path);
}

std::vector<Find> CalloutStore::findsForArea(const QUuid& area) const
{
    QSet<QString> projectPaths;
    const std::vector<ParaBook::Area>& areas = m_para.book().areas;
    const auto found = std::find_if(areas.begin(), areas.end(),
                                    [&area](const ParaBook::Area& candidate) { return candidate.id == area; });
    if (found != areas.end())
        projectPaths = QSet<QString>(found->projectPaths.begin(), found->projectPaths.end());
    return calloutLists::forArea(m_finds, area, projectPaths);
}

QCoro::Task<std::shared_ptr<AIProvider>> CalloutStore::readyProvider()
{
    QPointer self(this);
    co_await m_store.setupProvider();
    co_return self ? m_store.aiProvider() : nullptr;
}

} // namespace tavrin
