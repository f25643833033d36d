/*
 * Shows one Worker, found by name in the store's current snapshot. The constructor builds the
 * frame once, and refresh then fills it, at first directly and later whenever the snapshot or the
 * mapping changes. Refresh looks everything up anew, turns it into sections and hands the slot a
 * key together with a builder. The page keeps no Worker data between refreshes except the name.
 */
#include "Tavrin/Cloudflare/Views/CloudflareWorkerPage.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/CloudflareWorkerText.h"
#include "Tavrin/Cloudflare/Views/CloudflareSections.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QDir>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

// The name serves as the title and as the lookup key, and stays the same for the life of the page.
// Refresh uses m_page and m_sections, so it is called last.
CloudflareWorkerPage::CloudflareWorkerPage(WibbeltStore& store, CloudflareStore& cloudflare, QString name,
                                           QWidget* parent)
    : QWidget(parent), m_store(store), m_cloudflare(cloudflare), m_name(std::move(name)), m_sections(new PartSlot)
{
    setObjectName(QStringLiteral("cloudflareWorkerPage"));
    m_page = new DetailPage(QString(), m_name, std::nullopt, m_sections);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PartSlot::atTop(m_page));
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareWorkerPage::refresh);
    connect(&cloudflare, &CloudflareStore::mappingChanged, this, &CloudflareWorkerPage::refresh);
    refresh();
}

void CloudflareWorkerPage::refresh()
{
    const auto& snapshot = m_cloudflare.snapshot();
    // Without a snapshot there is no list to search, so the iterator is merely a default one of
    // the same type. It belongs to no container, which is why the condition below must test the
    // snapshot before it compares iterators.
    const auto worker = snapshot ? std::find_if(snapshot->workers.begin(), snapshot->workers.end(),
                                                [&](const Cloudflare::Worker& each) { return each.name == m_name; })
                                 : std::vector<Cloudflare::Worker>::const_iterator();
    if (!snapshot || worker == snapshot->workers.end()) {
        // Period and meta are cleared too, or those of the earlier state would stay above the
        // notice.
        m_page->setWhen(QString());
        m_page->setMeta(std::nullopt);
        m_sections->put(QStringLiteral("gone"),
                        [] { return prose(QStringLiteral("This Worker is no longer in the account.")); });
        return;
    }
    m_page->setWhen(QStringLiteral("last %1 days").arg(snapshot->days));
    m_page->setMeta(QStringLiteral("Cloudflare Worker"));
    std::vector<CloudflareWorkerText::Project> projects;
    const auto& mapped = m_cloudflare.mapping().workerProjects;
    // The mapping gives at most one project id for a Worker name. If no cached folder has that id,
    // the list stays empty and the sections are built without a project.
    if (const auto id = mapped.find(m_name); id != mapped.end()) {
        for (const FolderCache& folder : m_store.state().cachedFolders) {
            if (folder.id == id->second) {
                QString shown = folder.path;
                // The slash keeps a sibling folder from matching: with the home /home/me,
                // /home/me/site becomes ~/site, while /home/me2/site stays whole. Only the home
                // part is replaced, so the slash after it remains.
                if (shown.startsWith(QDir::homePath() + QLatin1Char('/')))
                    shown.replace(0, QDir::homePath().size(), QStringLiteral("~"));
                projects.push_back({folder.displayName, shown});
                break;
            }
        }
    }
    const auto sections = CloudflareWorkerText::sections(*worker, m_cloudflare.findings(), projects);
    const std::optional<QUrl> dashboard = m_cloudflare.dashWorkerURL(m_name);
    // The sections' key does not cover the dashboard address, so that is appended; a new address
    // then gives a new key even when the sections are equal.
    m_sections->put(CloudflareSections::key(sections) + dashboard.value_or(QUrl()).toString(),
                    [this, sections, dashboard] {
                        // Sections and address are captured by value because the builder must not
                        // depend on the locals of this call. The action callback is empty, as this
                        // page carries out no actions.
                        return CloudflareSections::build(
                            m_store, sections, [](const QString&) {}, dashboard);
                    });
}

} // namespace tavrin
