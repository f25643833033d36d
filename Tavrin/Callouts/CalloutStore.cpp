#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutAnswers.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutReminder.h"
#include "Tavrin/Callouts/ClipboardCapture.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/OtherCalloutWriters.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/Callouts/YouTubeTranscript.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/VerdictRows.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store)
    : m_store(store),
      m_answers(std::make_unique<CalloutAnswers>(*this)),
      m_vocabulary(std::make_unique<VocabularyBuilder>(*this)),
      m_areaSuggester(std::make_unique<AreaSuggester>(*this)),
      m_vault(store)
{
    // New and changed callouts reach the vault's inbox a little later, in one run per burst.
    connect(this, &CalloutStore::calloutsChanged, &m_vault, &VaultSync::scheduleVaultSync);
    m_vault.setCallouts([this] { return m_finds; });
    // A link callout's note carries what was read of its link, as the enrichment kept it.
    m_vault.setPageReader([](const Find& find) { return LinkText::load(find.id); });
    // One that has none yet is read when it is filed.
    m_vault.setLinkFetcher([this](QUrl url) { return m_links.readLink(std::move(url)); });
    loadPara(ParaBook::defaultPath());
    addStartupSteps();
    // What is said in a linked video comes from its subtitles, read by yt-dlp on a worker.
    m_links.setTranscriptFetch([](QString videoId) -> QCoro::Task<std::optional<QString>> {
        const std::function<std::optional<QString>()> fetch = [videoId] { return YouTubeTranscript::fetch(videoId); };
        co_return co_await runOnIoPool(fetch);
    });
    installOwnHooks();
    // The minute tick reads the vault index on every fifth pass, window shown or not.
    store.dailyCheck().minuteTick().addStep(
        QStringLiteral("refreshVault"), [this] { return m_vault.refreshVault(); }, 5, false);
    connect(m_vocabulary.get(), &VocabularyBuilder::changed, this, &CalloutStore::areaWorkChanged);
    connect(m_areaSuggester.get(), &AreaSuggester::changed, this, &CalloutStore::areaWorkChanged);
    if (!ProjectReadModel::calloutInbox(store))
        ProjectReadModel::of(store).fillCalloutInbox(this);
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
                                      watchVoiceMemos(VoiceMemoFolder::defaultPath());
                                      co_return;
                                  });
}

void CalloutStore::installOwnHooks()
{
    QPointer self(this);
    m_hooks.linkContent = [self](Find find) -> QCoro::Task<QString> {
        if (!self)
            co_return QString();
        QCoro::Task<QString> reading = self->readLinkOf(std::move(find));
        co_return co_await reading;
    };
    m_hooks.linkPoints = &CalloutStore::keepPoints;
    m_hooks.route = [self](const Find& find) { return self ? self->routeWithoutAI(find) : find; };
    // A question or a small task gets its answer once the AI has typed it.
    m_hooks.enriched = [self](const Find& find) {
        if (self && (find.type == ZurufType::Frage || find.type == ZurufType::Auftrag))
            self->answerZuruf(find.id, false); // runs on by itself
    };
    // The AI may file a callout under an area of the book as it is when it answers.
    m_hooks.areas = [self] {
        std::vector<CalloutArea> areas;
        for (const ParaBook::Area& area : self ? self->m_para.areas : std::vector<ParaBook::Area>())
            areas.push_back({area.id, area.name});
        return areas;
    };
    // The AI then knows the projects by the words the user speaks of them in.
    m_hooks.aliases = [self](const QString& path) {
        return self ? self->m_para.vocab.value(path).aliases : QStringList();
    };
}

CalloutStore::~CalloutStore()
{
    if (ProjectReadModel::calloutInbox(m_store) == this)
        ProjectReadModel::of(m_store).fillCalloutInbox(nullptr);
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

QCoro::Task<std::optional<QString>> CalloutStore::transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now)
{
    return transcribeVoiceMemo(id, std::move(audioPath), std::move(now), {});
}

QCoro::Task<std::optional<QString>> CalloutStore::transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now,
                                                                      WatchVoiceMemos::Transcriber transcriber)
{
    return m_voiceMemos.transcribe(id, std::move(audioPath), std::move(now),
                                   WatchVoiceMemos::vocabulary(m_store.state().cachedFolders, m_para),
                                   transcriber ? std::move(transcriber) : WatchVoiceMemos::onThisComputer());
}

QCoro::Task<std::optional<QString>> CalloutStore::takeVoiceMemo(QUuid id, QString audioPath, QString source,
                                                                WatchVoiceMemos::Transcriber transcriber)
{
    QPointer self(this);
    CalloutDraft draft;
    draft.id = id;
    draft.source = std::move(source);
    draft.capturedAt = dates::now();
    QCoro::Task<std::optional<QString>> transcribing = transcribeVoiceMemo(id, audioPath, draft.capturedAt,
                                                                           std::move(transcriber));
    const std::optional<QString> text = co_await transcribing;
    if (!self)
        co_return QStringLiteral("not stored");
    if (!text)
        co_return QStringLiteral("not transcribed yet");
    // A recording without words would only be a callout that says so.
    if (*text == WatchVoiceMemos::noWordsNotice()) {
        WibbeltLogger::write(lcStore(), QtInfoMsg,
                             QStringLiteral("Voice memo without words, no callout stored: ") + audioPath);
        co_return QStringLiteral("no words recognized");
    }
    draft.text = *text;
    const std::optional<Find> prepared = prepareZuruf(draft);
    if (!prepared)
        co_return QStringLiteral("no words recognized");
    QCoro::Task<bool> storing = storeZurufNow(*prepared, true);
    if (!co_await storing)
        co_return QStringLiteral("not stored");
    co_return std::nullopt;
}

void CalloutStore::watchVoiceMemos(const QString& folder)
{
    QPointer self(this);
    m_memoFolder = std::make_unique<VoiceMemoFolder>(
        folder,
        [this](const QUuid& id) {
            const std::vector<Find>& cached = m_finds;
            return std::any_of(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
        },
        [self](const QUuid& id, const QString& path) {
            if (self)
                self->takeMemoFromFolder(id, path); // runs on by itself
        });
    m_memoFolder->look();
}

QCoro::Task<> CalloutStore::takeMemoFromFolder(QUuid id, QString path)
{
    QPointer self(this);
    QCoro::Task<std::optional<QString>> taking = takeVoiceMemo(id, path, QStringLiteral("watch"));
    const std::optional<QString> failure = co_await taking;
    if (self && failure == QStringLiteral("not transcribed yet") && m_memoFolder)
        m_memoFolder->retryLater(path);
}

void CalloutStore::setFinds(std::vector<Find> finds)
{
    if (finds == m_finds)
        return;
    m_finds = std::move(finds);
    Q_EMIT calloutsChanged();
}

std::optional<QString> CalloutStore::preparationFailure(const QUuid& id) const
{
    const auto found = m_preparationFailures.constFind(id);
    return found == m_preparationFailures.cend() ? std::nullopt : std::optional(*found);
}

void CalloutStore::setPreparationFailure(const QUuid& id, const std::optional<QString>& why)
{
    if (preparationFailure(id) == why)
        return;
    if (why)
        m_preparationFailures.insert(id, *why);
    else
        m_preparationFailures.remove(id);
    Q_EMIT calloutsChanged();
}

CalloutActions& CalloutStore::actions()
{
    if (!m_actions)
        installCallouts(std::make_shared<FindStore>(), [] { return dates::now(); });
    return *m_actions;
}

void CalloutStore::installCallouts(std::shared_ptr<FindStore> finds, Clock clock)
{
    m_capture.reset();
    m_actions = std::make_unique<CalloutActions>(*this, std::move(finds));
    m_actions->setHooks(m_hooks);
    m_actions->watchOtherWriters(OtherCalloutWriters::defaultInterval);
    m_capture = std::make_unique<ClipboardCapture>(m_store, *m_actions, std::move(clock));
}

void CalloutStore::setHooks(CalloutHooks hooks)
{
    m_hooks = std::move(hooks);
    if (m_actions)
        m_actions->setHooks(m_hooks);
}

QCoro::Task<> CalloutStore::captureFromClipboard(QString text)
{
    actions(); // the default database unless one was installed
    QCoro::Task<> capturing = m_capture->capture(std::move(text));
    co_await capturing;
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

std::vector<Find> CalloutStore::calloutsForProject(const QString& path) const
{
    return calloutLists::forProject(m_finds, path);
}

std::vector<Find> CalloutStore::zurufeForArea(const QUuid& area) const
{
    QSet<QString> projectPaths;
    const auto found = std::find_if(m_para.areas.begin(), m_para.areas.end(),
                                    [&area](const ParaBook::Area& candidate) { return candidate.id == area; });
    if (found != m_para.areas.end())
        projectPaths = QSet<QString>(found->projectPaths.begin(), found->projectPaths.end());
    return calloutLists::forArea(m_finds, area, projectPaths);
}

ParaProjects CalloutStore::paraProjectRows(const std::vector<SteeringItem>& steering,
                                           std::vector<SteeringItem> weiter) const
{
    return calloutLists::paraProjectRows(m_finds, steering, std::move(weiter), ProjectReadModel::steeringNow(m_store));
}

ParaProjects CalloutStore::paraProjectRows() const
{
    const std::vector<SteeringItem>& steering = ProjectReadModel::steeringItems(m_store);
    return paraProjectRows(
        steering, VerdictRows::verdictRows(steering, MainList::Weiter, ProjectReadModel::steeringNow(m_store)));
}

qsizetype CalloutStore::paraProjectRowCount() const
{
    const QDateTime now = ProjectReadModel::steeringNow(m_store);
    return calloutLists::paraProjectCount(
        m_finds, ProjectReadModel::steeringItems(m_store),
        [&now](const SteeringItem& row) { return VerdictRows::belongs(row, MainList::Weiter, now); }, now);
}

QCoro::Task<QString> CalloutStore::readLinkOf(Find find)
{
    QCoro::Task<LinkReading> reading = m_links.readLink(QUrl(find.rawValue));
    const LinkReading read = co_await reading;
    // A link that said nothing leaves no link text behind; the points drawn from the last
    // reading stay until the AI draws new ones.
    if (read.spoken || !read.text.isEmpty()) {
        const std::optional<LinkText> before = LinkText::load(find.id);
        LinkText{find.rawValue, dates::now(), read.text, before ? before->points : QStringList(), read.spoken}.save(
            find.id);
    }
    co_return read.promptContent(find.text);
}

void CalloutStore::keepPoints(const Find& find, const QStringList& points)
{
    std::optional<LinkText> linkText = LinkText::load(find.id);
    if (!linkText || linkText->points == points)
        return;
    linkText->points = points;
    linkText->save(find.id);
}

std::optional<Find> CalloutStore::prepareZuruf(const CalloutDraft& draft) const
{
    const std::optional<Find> callout = draft.callout();
    if (!callout)
        return std::nullopt;
    return routeWithoutAI(*callout);
}

QCoro::Task<bool> CalloutStore::storeZurufNow(Find find, bool enrich)
{
    // The database may be replaced while the insert runs: the enrichment then stays with it.
    QPointer callouts(&actions());
    QPointer self(this);
    QCoro::Task<bool> storing = callouts->storeNew(find);
    const bool stored = co_await storing;
    if (stored && enrich && callouts && self) {
        showPreparing();
        annotateInBackground(std::move(find)); // runs on by itself
    }
    co_return stored;
}

QCoro::Task<std::optional<QUuid>> CalloutStore::storeOrBringBackUp(Find find)
{
    if (std::optional<Find> known = actions().sameWords(find.rawValue)) {
        const QUuid id = known->id;
        QCoro::Task<bool> raising = actions().bringBackUp(std::move(*known));
        co_return co_await raising ? std::optional(id) : std::nullopt;
    }
    const QUuid id = find.id;
    QCoro::Task<bool> storing = storeZurufNow(std::move(find), true);
    co_return co_await storing ? std::optional(id) : std::nullopt;
}

QCoro::Task<std::optional<QUuid>> CalloutStore::storeCallout(Find find)
{
    // The database may be replaced meanwhile: the store and the reload then end with the old one.
    QPointer callouts(&actions());
    QCoro::Task<bool> storing = callouts->storeNew(find);
    if (!co_await storing || !callouts)
        co_return std::nullopt;
    QCoro::Task<> reloading = callouts->loadFinds();
    co_await reloading;
    if (!callouts)
        co_return std::nullopt;
    // The reload merges callouts of the same words into the one kept; point at that one.
    const std::optional<Find> kept = callouts->sameWords(find.rawValue);
    co_return kept ? kept->id : find.id;
}

QCoro::Task<bool> CalloutStore::insertCallout(Find find)
{
    const std::function<bool()> insert = [finds = actions().findStore(), find = std::move(find)] {
        return finds->insert(find);
    };
    co_return co_await runOnIoPool(insert);
}

QCoro::Task<> CalloutStore::reloadAndRemind()
{
    QPointer self(this);
    QCoro::Task<> loading = actions().loadFinds();
    co_await loading;
    if (!self || !m_reminder)
        co_return;
    QCoro::Task<> notifying = m_reminder->notifyDueFinds();
    co_await notifying;
}

QCoro::Task<> CalloutStore::annotateInBackground(Find find, std::optional<QString> linkContent)
{
    QPointer self(this);
    // The database may be replaced while the AI works: the run then ends with the old one.
    QPointer callouts(&actions());
    QCoro::Task<Find> enriching = callouts->enrich(find, std::move(linkContent));
    const Find enriched = co_await enriching;
    if (!self || !callouts)
        co_return;
    QCoro::Task<std::optional<Find>> storing = callouts->storeEnrichment(find, enriched);
    const std::optional<Find> merged = co_await storing;
    if (!self || !merged || preparationFailure(merged->id))
        co_return; // deleted meanwhile, not saved or not prepared (which the status line says)
    m_store.reportStatus(
        lcRouting(), QStringLiteral("✨ ") + CalloutNames::label(*merged) + QStringLiteral(" → ") + placeName(*merged));
    if (merged->type == ZurufType::Frage || merged->type == ZurufType::Auftrag) {
        QCoro::Task<> answering = answerZuruf(merged->id, false);
        co_await answering;
    }
}

QCoro::Task<> CalloutStore::rereadLink(QUuid id)
{
    const std::vector<Find>& cached = m_finds;
    const auto found = std::find_if(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
    if (found == cached.end())
        co_return;
    const Find find = *found;
    // The link is read before the preparation, so that its text is renewed also without an AI.
    QPointer self(this);
    showPreparing();
    QCoro::Task<std::optional<QString>> reading = actions().readLinkAnew(find);
    std::optional<QString> content = co_await reading;
    if (!self)
        co_return;
    QCoro::Task<> annotating = annotateInBackground(find, std::move(content));
    co_await annotating;
}

std::optional<QUuid> CalloutStore::captureZuruf(const CalloutDraft& draft)
{
    const std::optional<Find> callout = prepareZuruf(draft);
    if (!callout)
        return std::nullopt;
    storeZurufNow(*callout, true); // runs on by itself
    return callout->id;
}

QCoro::Task<bool> CalloutStore::change(QUuid id, std::function<void(Find&)> edit)
{
    QPointer self(this);
    std::optional<Find> changed;
    QCoro::Task<bool> changing = actions().mutate(id, [&](Find& find) {
        edit(find);
        changed = find;
    });
    const bool saved = co_await changing;
    if (self && saved && changed)
        m_store.reportStatus(lcRouting(),
                             CalloutNames::label(*changed) + QStringLiteral(" → ")
                                 + (calloutLists::isOpen(*changed) ? placeName(*changed) : QStringLiteral("Archive")));
    co_return saved;
}

QCoro::Task<bool> CalloutStore::changeQuietly(QUuid id, std::function<void(Find&)> edit)
{
    return actions().mutate(id, std::move(edit));
}

QCoro::Task<bool> CalloutStore::noteAnswer(QUuid id, QString answer)
{
    return change(id,
                  [answer = std::move(answer)](Find& find) { find.text = CalloutFollowUp::withAnswer(find, answer); });
}

QCoro::Task<> CalloutStore::forgetCallout(QUuid id)
{
    QPointer self(this);
    auto remove = [finds = actions().findStore(), id] { return finds->remove(id); };
    co_await runOnIoPool(std::move(remove));
    if (!self)
        co_return;
    co_await actions().reloadFind(id);
}

QCoro::Task<> CalloutStore::reloadCallouts()
{
    return actions().loadFinds();
}

QCoro::Task<bool> CalloutStore::assignZurufToProject(QUuid id, std::optional<QString> project)
{
    // A later callout that names the project the same way then finds it without the AI.
    const std::vector<Find>& cached = m_finds;
    const auto found = std::find_if(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
    if (project && found != cached.end())
        learnAlias(found->rawValue, *project);
    return change(id, [project](Find& find) {
        find.project = project;
        if (project)
            find.area.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutStore::assignZurufToArea(QUuid id, std::optional<QUuid> area)
{
    return change(id, [area](Find& find) {
        find.area = area;
        if (area)
            find.project.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutStore::setZurufType(QUuid id, ZurufType type)
{
    return change(id, [type](Find& find) { find.type = type; });
}

QCoro::Task<bool> CalloutStore::editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type)
{
    return change(id, [title, type](Find& find) {
        if (title && !title->trimmed().isEmpty())
            find.title = title->trimmed();
        if (type)
            find.type = type;
    });
}

QCoro::Task<bool> CalloutStore::archiveZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Archived; });
}

QCoro::Task<bool> CalloutStore::reopenZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Reviewed; });
}

void CalloutStore::loadPara(const QString& path)
{
    m_paraPath = path;
    const ParaBook::Loaded loaded = ParaBook::read(path, dates::now());
    m_para = loaded.book;
    m_paraGuarded = loaded.guarded();
    if (loaded.unreadable) {
        const QString problem = QStringLiteral("PARA book: ") + loaded.problem;
        m_store.reportFailure(lcRouting(), problem, problem + QStringLiteral(" - ") + path);
    }
    ++m_bookGeneration;
    Q_EMIT paraChanged();
}

void CalloutStore::changePara(const std::function<void(ParaBook&)>& edit, bool save)
{
    edit(m_para);
    ++m_bookGeneration;
    if (save)
        savePara();
    Q_EMIT paraChanged();
}

bool CalloutStore::changeParaIf(const std::function<bool(ParaBook&)>& edit)
{
    ParaBook book = m_para;
    if (!edit(book))
        return false;
    changePara([&book](ParaBook& para) { para = std::move(book); });
    return true;
}

Result<void> CalloutStore::savePara()
{
    // An unreadable file is replaced only once a copy of it is kept.
    if (m_paraGuarded && QFileInfo::exists(m_paraPath) && !ParaBook::keepAside(m_paraPath, dates::now())) {
        const QString problem = QStringLiteral("PARA book not saved: no copy of the unreadable ") + m_paraPath
            + QStringLiteral(" could be kept");
        m_store.reportFailure(lcRouting(), problem);
        return Result<void>::failure(problem);
    }
    m_paraGuarded = false;
    // The change stays in memory; the next save that succeeds writes it too.
    Result<void> written = m_para.save(m_paraPath);
    if (!written)
        m_store.reportFailure(lcRouting(), QStringLiteral("PARA book not saved: ") + m_paraPath,
                              QStringLiteral("PARA book not saved: ") + m_paraPath + QStringLiteral(" - ")
                                  + written.error(),
                              QtCriticalMsg);
    return written;
}

QCoro::Task<std::shared_ptr<AIProvider>> CalloutStore::readyProvider()
{
    QPointer self(this);
    co_await m_store.setupProvider();
    co_return self ? m_store.aiProvider() : nullptr;
}

std::optional<QUuid> CalloutStore::addArea(const QString& name)
{
    std::optional<QUuid> id;
    changeParaIf([&](ParaBook& book) { return bool(id = book.addArea(name)); });
    return id;
}

void CalloutStore::renameArea(const QUuid& id, const QString& name)
{
    changeParaIf([&](ParaBook& book) { return book.renameArea(id, name); });
}

void CalloutStore::setProject(const QString& projectPath, const QUuid& id, bool on)
{
    changePara([&](ParaBook& book) { book.setProject(projectPath, id, on); });
}

QCoro::Task<> CalloutStore::deleteArea(QUuid id)
{
    changePara([&id](ParaBook& book) {
        std::erase_if(book.areas, [&id](const ParaBook::Area& area) { return area.id == id; });
    });
    std::vector<QUuid> placed;
    for (const Find& find : m_finds) {
        if (find.area == id)
            placed.push_back(find.id);
    }
    QPointer self(this);
    for (const QUuid& callout : placed) {
        QCoro::Task<bool> clearing = actions().mutate(callout, [&id](Find& find) {
            if (find.area == id)
                find.area.reset();
        });
        co_await clearing;
        if (!self)
            co_return;
    }
}

const CalloutRouter& CalloutStore::router() const
{
    // Every write of the project cache moves the steering generation on.
    if (!m_router || m_routerSteering != m_store.steeringGeneration() || m_routerBook != m_bookGeneration) {
        m_router.emplace(m_store.state().cachedFolders, m_para);
        m_routerSteering = m_store.steeringGeneration();
        m_routerBook = m_bookGeneration;
    }
    return *m_router;
}

std::vector<ZurufRouter::Candidate> CalloutStore::zurufCandidates() const
{
    return CalloutRouter::zurufCandidates(m_store.state().cachedFolders, m_para);
}

std::vector<ZurufRouter::Candidate> CalloutStore::vocabCandidates() const
{
    return CalloutRouter::vocabCandidates(m_store.state().cachedFolders, m_para);
}

Find CalloutStore::routeWithoutAI(const Find& find) const
{
    return router().route(find);
}

void CalloutStore::learnAlias(const QString& text, const QString& path)
{
    changeParaIf(
        [&](ParaBook& book) { return CalloutFollowUp::learnAlias(book, text, path, m_store.state().cachedFolders); });
}

CalloutFollowUp::Rueckfrage CalloutStore::rueckfrage(const Find& find) const
{
    return CalloutFollowUp::rueckfrage(find, rueckfrageProjects(find));
}

std::vector<CalloutFollowUp::ProjectOption> CalloutStore::rueckfrageProjects(const Find& find) const
{
    return CalloutFollowUp::rueckfrageProjects(find, m_store.state().cachedFolders);
}

const FolderCache* CalloutStore::uniqueFolder(const QString& name) const
{
    return CalloutFollowUp::uniqueFolder(name, m_store.state().cachedFolders);
}

void CalloutStore::snoozeRueckfrage(const QUuid& id, const QDateTime& now)
{
    changePara([&](ParaBook& book) { CalloutFollowUp::snoozeRueckfrage(book, id, now); });
}

std::optional<QString> CalloutStore::vaultNotePath(const QString& projectPath) const
{
    const std::optional<ObsidianVault::Index>& index = m_vault.vaultIndex();
    if (!index)
        return std::nullopt;
    const auto note = index->note(projectPath);
    return note ? std::optional(note->relPath) : std::nullopt;
}

std::optional<QString> CalloutStore::projectName(const std::optional<QString>& path) const
{
    return CalloutNames::projectName(path, m_store.state().cachedFolders);
}

// Shown from the moment a callout is stored, or its link is read again, until the AI has placed it.
void CalloutStore::showPreparing()
{
    m_store.reportStatus(lcRouting(), QStringLiteral("📥 Callout captured — preparing…"));
}

QString CalloutStore::placeName(const Find& find) const
{
    return CalloutNames::placeName(find, m_store.state().cachedFolders, m_para);
}

QMap<QString, QJsonObject> CalloutStore::projectInfo(const QSet<QString>& readmeFor)
{
    if (!readmeFor.isEmpty())
        readReadmes(readmeFor.values()); // runs on by itself
    return ProjectFacts::projectInfo(m_store.state().cachedFolders, m_goalOf, readmeFor,
                                     [this](const QString& path) { return readmeExcerpt(path); });
}

std::optional<QString> CalloutStore::readmeExcerpt(const QString& projectPath) const
{
    return m_readmes.excerpt(projectPath);
}

QCoro::Task<> CalloutStore::readReadmes(QStringList projectPaths)
{
    const std::vector<ReadmeExcerpts::Look> looks = m_readmes.due(projectPaths, dates::now());
    if (looks.empty())
        co_return;
    QPointer self(this);
    const std::function<std::vector<ReadmeExcerpts::Reading>()> read = [looks] {
        std::vector<ReadmeExcerpts::Reading> readings;
        for (const ReadmeExcerpts::Look& look : looks)
            readings.push_back(ReadmeExcerpts::read(look));
        return readings;
    };
    const std::vector<ReadmeExcerpts::Reading> readings = co_await runOnIoPool(read);
    if (!self)
        co_return;
    bool kept = false;
    for (const ReadmeExcerpts::Reading& reading : readings)
        kept = m_readmes.apply(reading) || kept;
    if (kept)
        Q_EMIT readmesRead();
}

} // namespace tavrin
