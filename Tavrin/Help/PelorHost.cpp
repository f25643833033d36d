/*
 * Keeps the help library and the discovery progress together and ties both to the store and the
 * main window. Navigation in the store flows through follow() and visited() into discoveries; the
 * other way round, navigate() turns a feature's location into a list, a selection or a settings
 * section and opens it through the installed Places. Hints are worked out on request from the same
 * library and progress, so a discovery or dismissal shows in the next answer. Until setPlaces()
 * has installed a show function, navigate() records the discovery but opens nothing.
 */
#include "Tavrin/Help/PelorHost.h"

#include "PelorKit/PelorHintText.h"
#include "Tavrin/Help/HelpContent.h"
#include "Tavrin/Help/HelpLog.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Json.h"
#include "common/PlatformText.h"

namespace tavrin {

namespace {

const QString settingsPrefix = QStringLiteral("settings:");
const QString toolPrefix = QStringLiteral("tool:");
// Every volume's page shows the disk map: the register names them all as "vol:".
const QString volumePrefix = QStringLiteral("vol:");
// The first section of the settings, opened for a place without a known one.
const QString generalSection = QStringLiteral("Allgemein");

// Only json::DecodeError becomes an empty optional, which lets the host be constructed without a
// library; any other exception leaves the constructor.
std::optional<PelorLibrary> libraryOf(const QByteArray& registerText, const std::vector<QByteArray>& releaseTexts)
{
    try {
        return PelorLibrary(registerText, releaseTexts, [](const QString& text) { return PlatformText::shown(text); });
    } catch (const json::DecodeError& error) {
        qCInfo(lcHelp).noquote() << QStringLiteral("Pelor: register not readable (") + QString::fromUtf8(error.what())
                + QStringLiteral(")");
        return std::nullopt;
    }
}

} // namespace

PelorHost& PelorHost::shared()
{
    // The embedded texts are read and decoded once, at the first call.
    static PelorHost host(Defaults::standard(), HelpContent::registerText(), HelpContent::releaseTexts());
    return host;
}

PelorHost::PelorHost(Defaults defaults, const QByteArray& registerText, const std::vector<QByteArray>& releaseTexts,
                     QObject* parent)
    : QObject(parent), m_library(libraryOf(registerText, releaseTexts)), m_progress(std::move(defaults))
{
}

void PelorHost::setStartTab(PelorHelpTab tab)
{
    // An unchanged value emits nothing. Changing both tab and question emits startChanged() twice,
    // once from each setter.
    if (tab == m_startTab)
        return;
    m_startTab = tab;
    Q_EMIT startChanged();
}

void PelorHost::setStartQuery(const QString& query)
{
    if (query == m_startQuery)
        return;
    m_startQuery = query;
    Q_EMIT startChanged();
}

void PelorHost::follow(WibbeltStore& store)
{
    // Taking the present place as the starting point keeps it from counting as visited; only later
    // changes do.
    m_followedList = store.state().mainList;
    m_followedSelection = store.state().mainSelection;
    connect(&store, &WibbeltStore::changed, this, [this, &store](StoreAspects aspects) {
        if (!aspects.testFlag(StoreAspect::Navigation))
            return;
        const MainList list = store.state().mainList;
        const std::optional<QString> selection = store.state().mainSelection;
        // When list and selection change together, both lookups run: first the list alone, then
        // the list with its selection, because each can have features of its own.
        if (list != m_followedList)
            visited(list, std::nullopt);
        if (selection != m_followedSelection)
            visited(list, selection);
        m_followedList = list;
        m_followedSelection = selection;
    });
}

void PelorHost::tellPanel(WibbeltStore& store)
{
    ProjectReadModel::forOwners(store).panel().tip.fill(
        [this, &store](const QDateTime&) -> std::optional<PanelTip> {
            const std::optional<Hint> hint = currentHint(store);
            if (!hint)
                return std::nullopt;
            return PanelTip{hint->feature.id, hint->text, hint->action};
        },
        [this](QObject* context, const PanelPart<std::optional<PanelTip>>::Changed& changed) {
            // The tip depends on the progress as well as on the store, so both signals have to
            // announce a change; otherwise discovering or hiding the shown tip would not be
            // reported from here.
            connect(&m_progress, &PelorProgress::discoveredChanged, context, changed);
            connect(&m_progress, &PelorProgress::dismissedHintsChanged, context, changed);
        });
}

void PelorHost::visited(MainList list, const std::optional<QString>& selection)
{
    if (!m_library)
        return;
    // "settings:Allgemein" is looked up under the route "settings" with the section "Allgemein",
    // whatever the list; everything else goes to the route "main" with the parameters from
    // place().
    const std::vector<Feature> found = selection && selection->startsWith(settingsPrefix)
        ? m_library->features(QStringLiteral("settings"),
                              {{QStringLiteral("section"), selection->mid(settingsPrefix.size())}})
        : m_library->features(QStringLiteral("main"), place(list, selection));
    for (const Feature& feature : found)
        m_progress.markDiscovered(feature.id);
}

QMap<QString, QString> PelorHost::place(MainList list, const std::optional<QString>& selection)
{
    // The text after the prefix must name a known tool. Otherwise a "tool:" selection is treated
    // like any other and keeps its list.
    if (selection && selection->startsWith(toolPrefix) && mainTools::fromRawValue(selection->mid(toolPrefix.size())))
        return {{QStringLiteral("select"), *selection}};
    QMap<QString, QString> params{{QStringLiteral("list"), mainLists::rawValue(list)}};
    if (selection)
        params.insert(QStringLiteral("select"), selection->startsWith(volumePrefix) ? volumePrefix : *selection);
    return params;
}

void PelorHost::navigate(const Feature& feature, WibbeltStore& store)
{
    // Marked before show is tested, so the discovery counts even with no window to open.
    m_progress.markDiscovered(feature.id);
    if (!m_places.show)
        return;
    const QMap<QString, QString> params = feature.location.params.value_or(QMap<QString, QString>());
    if (feature.location.route == QLatin1String("settings")) {
        const QString asked = params.value(QStringLiteral("section"));
        // isSection is tested before it is called because calling an empty std::function throws. A
        // section that is absent or not confirmed falls back to the general one.
        const bool known = params.contains(QStringLiteral("section")) && m_places.isSection
            && m_places.isSection(asked);
        m_places.show(MainList::Einstellungen, settingsPrefix + (known ? asked : generalSection));
        return;
    }
    const auto select = params.contains(QStringLiteral("select"))
        ? std::optional(params.value(QStringLiteral("select")))
        : std::nullopt;
    if (const auto list = mainLists::fromRawValue(params.value(QStringLiteral("list")))) {
        m_places.show(*list, select);
        return;
    }
    // A tool, or a list this version does not have: the selection alone, the window as it stands.
    if (select)
        store.setMainSelection(select);
    m_places.show(std::nullopt, std::nullopt);
}

std::optional<PelorHost::Hint> PelorHost::currentHint(const WibbeltStore& store) const
{
    // The library is tested first, so the store is not read when no hint can come of it.
    return m_library ? currentHint(HelpSituation::Inputs::ofStore(store)) : std::nullopt;
}

std::optional<PelorHost::Hint> PelorHost::currentHint(const HelpSituation::Inputs& inputs) const
{
    if (!m_library)
        return std::nullopt;
    for (const Feature& feature : m_library->features()) {
        if (!feature.hint || m_progress.isDiscovered(feature.id) || m_progress.dismissedHints().contains(feature.id))
            continue;
        const auto values = HelpSituation::values(feature.hint->situation, inputs);
        // A hint for which fill() gives no text is passed over like one whose situation does not
        // hold, and the loop goes on to the next feature.
        const auto text = values ? PelorHintText::fill(feature.hint->text, *values) : std::nullopt;
        if (text)
            return Hint{feature, *text, feature.hint->action.value_or(QStringLiteral("Show Me"))};
    }
    return std::nullopt;
}

} // namespace tavrin
