#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QPointer>

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store)
    : m_store(store), m_vocabulary(std::make_unique<VocabularyBuilder>(*this)),
      m_areaSuggester(std::make_unique<AreaSuggester>(*this))
{
    loadPara(ParaBook::defaultPath());
    store.setCalloutAreas([this] {
        std::vector<CalloutArea> areas;
        for (const ParaBook::Area& area : m_para.areas)
            areas.push_back({area.id, area.name});
        return areas;
    });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Callouts))
            Q_EMIT calloutsChanged();
    });
}

CalloutStore::~CalloutStore()
{
    m_store.setCalloutAreas({}); // the book goes with the slice
}

CalloutActions& CalloutStore::actions() const
{
    return m_store.callouts();
}

void CalloutStore::loadPara(const QString& path)
{
    m_paraPath = path;
    m_para = ParaBook::load(path, dates::now());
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

void CalloutStore::savePara()
{
    m_para.save(m_paraPath);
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
    changeParaIf([&](ParaBook& book) {
        return CalloutFollowUp::learnAlias(book, text, path, m_store.state().cachedFolders);
    });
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

std::optional<QString> CalloutStore::projectName(const std::optional<QString>& path) const
{
    return CalloutNames::projectName(path, m_store.state().cachedFolders);
}

QString CalloutStore::placeName(const Find& find) const
{
    return CalloutNames::placeName(find, m_store.state().cachedFolders, m_para);
}

QMap<QString, QJsonObject> CalloutStore::projectInfo(const QSet<QString>& readmeFor)
{
    return ProjectFacts::projectInfo(m_store.state().cachedFolders, m_goalOf, readmeFor,
                                     [this](const QString& path) { return readmeExcerpt(path); });
}

std::optional<QString> CalloutStore::readmeExcerpt(const QString& projectPath)
{
    return m_readmes.excerpt(projectPath, dates::now());
}

} // namespace tavrin
