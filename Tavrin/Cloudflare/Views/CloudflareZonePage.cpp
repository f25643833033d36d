/*
 * Shows one zone and carries out what is clicked on it. Data comes from two sources: the store has
 * the snapshot, findings, changes and mapping, while the visit has the zone's live state and error
 * paths. Signals from both lead to refresh, which gathers a reading, turns it into sections and
 * gives the slot a key and a builder. Clicks come back as text keys to perform, which passes them
 * on to the visit or the store. Whatever these change returns through the signals, so no action
 * redraws the page itself.
 */
#include "Tavrin/Cloudflare/Views/CloudflareZonePage.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/CloudflareZoneText.h"
#include "Tavrin/Cloudflare/CloudflareZoneVisit.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/EnumText.h"
#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

} // namespace

// Needs a snapshot, which it dereferences unchecked; the callers make sure of a zone first. Much
// of the result is pointers into the store and the visit, so it is meant for use at once and not
// for keeping.
CloudflareZoneText::Reading CloudflareZonePage::read(const Cloudflare::Zone& zone) const
{
    CloudflareZoneText::Reading reading;
    reading.advice = CloudflareZoneText::advice(*m_cloudflare.snapshot(), zone);
    reading.findings = &m_cloudflare.findings();
    reading.changes = &m_cloudflare.changes();
    reading.state = &m_visit->state();
    reading.paths = &m_visit->paths();
    reading.loading = m_visit->loading();
    reading.acting = m_visit->acting();
    reading.actResult = &m_visit->actResult();
    reading.projectFound = projectPath().has_value();
    reading.results = &m_cloudflare.results();
    reading.canAct = m_cloudflare.canAct();
    // Runs over the advice stored above, so that assignment has to come first. The ids of advice
    // being applied are collected here, and the text code need not ask the store.
    for (const Cloudflare::Advice& each : reading.advice) {
        if (m_cloudflare.running(each.id))
            reading.running.insert(each.id);
    }
    return reading;
}

// The visit is a child of the page and ends with it, while the store is merely referenced and must
// outlive both.
CloudflareZonePage::CloudflareZonePage(WibbeltStore& store, CloudflareStore& cloudflare, const QString& zoneId,
                                       QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_cloudflare(cloudflare),
      m_visit(new CloudflareZoneVisit(cloudflare, this)),
      m_sections(new PartSlot)
{
    setObjectName(QStringLiteral("cloudflareZonePage"));
    m_page = new DetailPage(QString(), QStringLiteral("Cloudflare"), std::nullopt, m_sections);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PartSlot::atTop(m_page));
    connect(m_visit, &CloudflareZoneVisit::changed, this, &CloudflareZonePage::refresh);
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareZonePage::refresh);
    connect(&cloudflare, &CloudflareStore::changesChanged, this, &CloudflareZonePage::refresh);
    connect(&cloudflare, &CloudflareStore::mappingChanged, this, &CloudflareZonePage::refresh);
    // Comes after the connections, so that a change signalled while the visit starts already
    // reaches refresh. The title stays "Cloudflare" until a zone is known.
    m_visit->show(zoneId);
}

void CloudflareZonePage::refresh()
{
    const std::optional<Cloudflare::Zone> zone = m_visit->zone();
    // Reached when the visit has no zone. Title, period and meta are reset along with the
    // sections, so that nothing of a zone shown before remains.
    if (!zone) {
        m_page->setWhen(QString());
        m_page->setTitle(QStringLiteral("Cloudflare"));
        m_page->setMeta(std::nullopt);
        m_sections->put(QStringLiteral("gone"),
                        [] { return prose(QStringLiteral("This domain is no longer in the account.")); });
        return;
    }
    m_page->setWhen(QStringLiteral("last %1 days").arg(m_cloudflare.snapshot()->days));
    m_page->setTitle(zone->name);
    m_page->setMeta(QStringLiteral("Cloudflare ") + zone->plan);
    const CloudflareZoneText::Reading reading = read(*zone);
    const auto sections = CloudflareZoneText::sections(*zone, reading);
    // The sections made here serve for the key; the builder makes its own from the state at the
    // time it runs.
    m_sections->put(CloudflareSections::key(sections), [this] { return buildSections(); });
}

// Dereferences the zone unchecked and therefore relies on refresh, which hands this builder to the
// slot only after finding one.
QWidget* CloudflareZonePage::buildSections()
{
    const std::optional<Cloudflare::Zone> zone = m_visit->zone();
    // The built widgets keep the callback, so it checks that the page still exists before it calls
    // it.
    QPointer page(this);
    return CloudflareSections::build(
        m_store, CloudflareZoneText::sections(*zone, read(*zone)),
        [page](const QString& key) {
            if (page)
                page->perform(key);
        },
        m_cloudflare.dashURL(*zone));
}

// Resolves a clicked key: first the two fixed keys, then the two prefixes that carry an id, and
// last the names of the protection acts. A key that fits none of them does nothing, and neither
// does a click after the zone has gone.
void CloudflareZonePage::perform(const QString& key)
{
    const std::optional<Cloudflare::Zone> zone = m_visit->zone();
    if (!zone)
        return;
    if (key == CloudflareZoneText::loadKey) {
        m_visit->loadPaths();
    } else if (key == CloudflareZoneText::handOffKey) {
        handOff();
    } else if (key.startsWith(CloudflareZoneText::applyPrefix)) {
        // What follows the prefix is the advice id. It is looked up again, as the advice may have
        // changed since the button was drawn.
        applyAdvice(*zone, key.mid(CloudflareZoneText::applyPrefix.size()));
    } else if (key.startsWith(CloudflareZoneText::undoPrefix)) {
        // The id is matched against the current changes, so one that has left the list is ignored.
        // Undo starts without a question, unlike applying advice or an act, and the loop ends
        // there rather than walking on through a list the call may alter.
        const QString id = key.mid(CloudflareZoneText::undoPrefix.size());
        for (const CloudflareChange& change : m_cloudflare.changes()) {
            if (change.id == id) {
                m_cloudflare.undo(change);
                break;
            }
        }
    } else if (const auto act = enumFromString<Cloudflare::Act>(key)) {
        // The answer comes later through a callback, when page and visit may be gone; hence the
        // guarded pointer and a copy of the act.
        QPointer visit(m_visit);
        const Cloudflare::Act what = *act;
        ask(CloudflareZoneText::question(*act, zone->name), [visit, what] {
            if (visit)
                visit->act(what);
        });
    }
}

void CloudflareZonePage::ask(const CloudflareZoneText::Question& question, std::function<void()> confirmed)
{
    // The change reaches beyond the program: Return cancels.
    Confirmation::askThen(*this,
                          {.title = question.title,
                           .message = question.message,
                           .confirm = question.confirm,
                           .cancelByDefault = true,
                           .icon = QMessageBox::Question},
                          std::move(confirmed));
}

// Works the advice out afresh from the current snapshot, which must exist. An id no longer among
// it opens no question.
void CloudflareZonePage::applyAdvice(const Cloudflare::Zone& zone, const QString& adviceId)
{
    for (const Cloudflare::Advice& each : CloudflareZoneText::advice(*m_cloudflare.snapshot(), zone)) {
        if (each.id != adviceId)
            continue;
        // The advice is captured by value because the list it comes from ends with this call,
        // possibly before the answer. The store is guarded rather than the page, so a confirmed
        // change goes ahead even if the page has closed.
        QPointer<CloudflareStore> cloudflare(&m_cloudflare);
        ask(CloudflareZoneText::question(each), [cloudflare, each] {
            if (cloudflare)
                cloudflare->apply(each);
        });
        return;
    }
}

// Does nothing unless the zone has a finding. Error paths, explanation and project folder are
// optional extras and go along as far as they are known.
void CloudflareZonePage::handOff()
{
    const std::optional<Cloudflare::Zone> zone = m_visit->zone();
    const Cloudflare::Finding* finding = zone ? CloudflareZoneText::finding(*zone, m_cloudflare.findings()) : nullptr;
    if (!finding)
        return;
    std::optional<QString> explanation;
    // The explanation is drawn from the error paths and so exists only once they are loaded. The
    // live state may still be absent then, in which case an empty list of records stands in.
    if (m_visit->paths()) {
        const auto& state = m_visit->state();
        explanation = Cloudflare::explain(*m_visit->paths(),
                                          state ? state->records : std::vector<Cloudflare::Record>());
    }
    m_cloudflare.handToProject(*finding, m_visit->paths(), explanation, projectPath());
}

// Goes from zone name to project ids to a cached folder, and gives nothing if any of these steps
// fails.
std::optional<QString> CloudflareZonePage::projectPath() const
{
    const std::optional<Cloudflare::Zone> zone = m_visit->zone();
    if (!zone)
        return std::nullopt;
    const auto& zones = m_cloudflare.mapping().zoneProjects;
    const auto ids = zones.find(zone->name);
    if (ids == zones.end() || ids->second.empty())
        return std::nullopt;
    // Only the first id counts: with ids A and B and a cached folder for B alone, the result is
    // empty.
    for (const FolderCache& folder : m_store.state().cachedFolders) {
        if (folder.id == ids->second.front())
            return folder.path;
    }
    return std::nullopt;
}

} // namespace tavrin
