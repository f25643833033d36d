/*
 * Turns the store's current rows, themes, finds and clusters into a laid-out graph, and runs the
 * AI call that renews the themes. A new graph comes only through rebuild(), which gathers the
 * inputs first, builds from copies on a pool thread, then replaces graph and layout together.
 * Changed options or themes start it, so a successful theme run redraws the map by way of
 * setTopics. m_generation decides which build may publish, and m_computingTopics keeps theme runs
 * from overlapping. The object may be gone after a co_await, so a QPointer is checked before a
 * member is touched again.
 */
#include "Tavrin/Brain/BrainStore.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/AnswerOrNothing.h"
#include "Tavrin/Brain/BrainLayout.h"
#include "Tavrin/Brain/BrainThemePrompt.h"
#include "Tavrin/Brain/TechMarkers.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

namespace {

const QString themesFailed = QStringLiteral("Couldn’t find themes");

} // namespace

BrainStore::BrainStore(WibbeltStore& store) : m_store(store)
{
}

BrainStore::~BrainStore() = default;

void BrainStore::setOptions(BrainGraph::Options options)
{
    if (options == m_options)
        return;
    m_options = options;
    rebuildBrain();
}

QString BrainStore::topicsPath() const
{
    return m_topicsPath.isEmpty() ? BrainTopics::defaultPath() : m_topicsPath;
}

void BrainStore::setTopics(std::optional<BrainTopics> topics)
{
    if (topics == m_topics)
        return;
    m_topics = std::move(topics);
    Q_EMIT topicsChanged();
    rebuildBrain(); // theme nodes come and go with them
}

BrainInput BrainStore::brainInput()
{
    // When the file holds themes, setTopics starts a rebuild that comes back into this method with
    // m_topics already set, so the nesting ends there. Without them, absent equals absent,
    // setTopics does nothing, and the next gathering tries the file again.
    if (!m_topics)
        setTopics(BrainTopics::load(topicsPath()));
    std::vector<BrainGraph::Cluster> clusters;
    if (const ResonanceReading* resonances = ProjectReadModel::of(m_store).lifecycle().resonances()) {
        for (const ResonanceGroup& group : resonances->resonanceGroups())
            clusters.emplace_back(group.memberIds.begin(), group.memberIds.end());
    }
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(m_store);
    return BrainInput::gather(
        m_store.state().cachedFolders, steering ? steering->steeringItems() : std::vector<SteeringItem>{},
        m_topics ? m_topics->byPath() : QMap<QString, QStringList>{},
        callouts ? callouts->list().activeFinds() : std::vector<Find>{}, std::move(clusters), m_store.now());
}

BrainStore::Built BrainStore::buildBrain(BrainInput input, const BrainGraph::Options& options)
{
    // The scan reads files in each project's folder, so it belongs on the worker. The input is
    // taken by value because the markers are appended to its tags.
    if (options.includeTechnik) {
        for (BrainGraph::ProjectInput& project : input.projects)
            project.tags << TechMarkers::scan(project.path);
    }
    BrainGraph graph = BrainGraph::build(input.projects, input.ideas, input.clusters, options);
    Layout layout = BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations);
    return {std::move(graph), std::move(layout)};
}

void BrainStore::rebuildBrain()
{
    rebuild(); // runs on by itself
}

QCoro::Task<> BrainStore::rebuild()
{
    // Taken before the inputs are gathered: if this call holds 1 and loading the themes starts a
    // nested rebuild, that one holds 2, and this one gives way below.
    const quint64 generation = ++m_generation;
    BrainInput input = brainInput();
    if (generation != m_generation)
        co_return; // loading the themes started a newer build
    m_building = true;
    Q_EMIT brainChanged();
    QPointer self(this);
    // Captures values and not the object, which may be destroyed while the worker runs.
    const std::function<Built()> build = [input = std::move(input), options = m_options] {
        return buildBrain(input, options);
    };
    Built built = co_await runOnIoPool(build);
    // A superseded build leaves m_building as it is, because clearing it would report the end
    // while a newer build may still run.
    if (!self || generation != m_generation)
        co_return;
    m_graph = std::move(built.graph);
    m_layout = std::move(built.layout);
    m_building = false;
    Q_EMIT brainChanged();
}

void BrainStore::computeBrainTopics()
{
    findThemes(); // runs on by itself
}

QCoro::Task<> BrainStore::findThemes()
{
    if (m_computingTopics)
        co_return;
    // Set before the first co_await, so a second call during the wait already sees it.
    m_computingTopics = true;
    Q_EMIT topicsChanged();
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    const std::vector<FolderCache> offered = BrainThemePrompt::eligible(m_store.state().cachedFolders);
    // A theme needs two projects to be kept, so with fewer there is nothing to ask.
    if (provider && offered.size() >= 2) {
        m_store.reportStatus(lcStore(),
                             QStringLiteral("🧠 Finding themes across %1 projects…").arg(offered.size()));
        QCoro::Task<std::optional<QString>> asking = answerOrNothing(provider, BrainThemePrompt::build(offered),
                                                                     ScanStore::modelFor(m_store.state().config, true));
        const std::optional<QString> answer = co_await asking;
        if (!self)
            co_return;
        // Taken from the rows the prompt was built from, as the store's rows may have changed
        // during the call.
        BrainTopics::Offered names;
        for (const FolderCache& row : offered)
            names.emplace_back(row.displayName, row.path);
        std::optional<BrainTopics> found = answer ? BrainTopics::parse(*answer, names, m_store.now()) : std::nullopt;
        if (found) {
            found->save(topicsPath());
            m_store.reportStatus(lcStore(), QStringLiteral("🧠 Found %1 themes").arg(found->topics.size()));
            setTopics(std::move(found));
        } else {
            m_store.reportFailure(lcStore(), themesFailed); // the themes held so far stay
        }
    }
    // setTopics signals while the flag is still up; this later signal tells listeners that the run
    // is over, with or without new themes.
    m_computingTopics = false;
    Q_EMIT topicsChanged();
}

} // namespace tavrin
