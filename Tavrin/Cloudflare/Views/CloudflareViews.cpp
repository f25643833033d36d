/*
 * Registers the Cloudflare part of the main window: its list, four routed pages, a line on the
 * project page, a start step and the bridge. The slice is attached first, and nearly everything
 * registered afterwards is a callback that holds a reference to it and to the main store. Pages
 * and widgets are created when such a callback is called, not at registration.
 */
#include "Tavrin/Cloudflare/Views/CloudflareViews.h"

#include "Tavrin/Cloudflare/CloudflareBridge.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareAboutPage.h"
#include "Tavrin/Cloudflare/Views/CloudflareAdviceGroupPage.h"
#include "Tavrin/Cloudflare/Views/CloudflareList.h"
#include "Tavrin/Cloudflare/Views/CloudflareListRows.h"
#include "Tavrin/Cloudflare/Views/CloudflareProjectLine.h"
#include "Tavrin/Cloudflare/Views/CloudflareWorkerPage.h"
#include "Tavrin/Cloudflare/Views/CloudflareZonePage.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

namespace {

// The callbacks keep references to both stores, so both must outlive the entry. They read the
// slice when called and hold no copy of its state.
MainListEntry listEntry(WibbeltStore& store, CloudflareStore& cloudflare)
{
    MainListEntry entry;
    entry.section = SidebarSection::Cloud;
    entry.widget = [&store, &cloudflare] { return new CloudflareList(store, cloudflare); };
    // The badge is worked out from three things: whether a scan runs, whether there is a snapshot
    // at all, and the number of findings. The time passed in plays no part.
    entry.text = [&cloudflare](const QDateTime&) {
        return ListText{listBadges::cloudflare(cloudflare.scanning(), cloudflare.snapshot().has_value(),
                                               qsizetype(cloudflare.findings().size())),
                        std::nullopt};
    };
    entry.rowCount = [&cloudflare](const QDateTime& now) {
        // Counts by building the rows for the given time, so the number follows the same rules as
        // the rows themselves.
        return qsizetype(CloudflareListRows::rows(cloudflare, false, now).size());
    };
    entry.headerActions = [&cloudflare]() -> std::vector<HeaderAction> {
        // No action while a scan runs, so a second one cannot be started from the header.
        if (cloudflare.scanning())
            return {};
        // True asks for a reading whatever the age of the snapshot, unlike the false passed when
        // the list is shown.
        return {{QStringLiteral("Read Again"), [&cloudflare] { cloudflare.scanCloudflare(true); }}};
    };
    // Coming on screen reads the account unless the snapshot is younger than six hours.
    entry.shown = [&cloudflare] { cloudflare.scanCloudflare(false); };
    // The signals behind what the callbacks read: scanChanged matters to the badge and the header
    // action, which both depend on scanning().
    entry.watch.slice(&CloudflareStore::snapshotChanged)
        .slice(&CloudflareStore::scanChanged)
        .slice(&CloudflareStore::changesChanged);
    return entry;
}

} // namespace

void registerCloudflareViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Has to come before the registrations below, since their callbacks capture this reference.
    CloudflareStore& cloudflare = registry.attachSlice<CloudflareStore>();
    // The snapshot once the projects are known, so that its mapping sees them.
    registry.steps().addStart([&cloudflare] { cloudflare.loadCloudflare(); });
    registry.lists().add(MainList::Cloudflare, listEntry(store, cloudflare));
    registry.pages().add(RouteKind::CloudflareZone, [&store, &cloudflare](const QString& zoneId) -> QWidget* {
        return new CloudflareZonePage(store, cloudflare, zoneId);
    });
    registry.pages().add(RouteKind::CloudflareWorker, [&store, &cloudflare](const QString& name) -> QWidget* {
        return new CloudflareWorkerPage(store, cloudflare, name);
    });
    registry.pages().add(RouteKind::CloudflareAdviceGroup, [&store, &cloudflare](const QString& key) -> QWidget* {
        return new CloudflareAdviceGroupPage(store, cloudflare, key);
    });
    // This route needs no parameter, so the argument stays unnamed.
    registry.pages().add(RouteKind::CloudflareAbout, [&store, &cloudflare](const QString&) -> QWidget* {
        return new CloudflareAboutPage(store, cloudflare);
    });
    // After what runs (400), before what the project still costs (500); none for a project the
    // store does not know.
    registry.sections().add(
        CompositePage::Project,
        {450, [&store, &cloudflare](const QString& parameter) -> QWidget* {
             // Text that is not a UUID gives the null UUID here, which then has to match a row
             // like any other id.
             const QUuid id = QUuid::fromString(parameter);
             const auto& rows = store.state().cachedFolders;
             // Looked up when the section is built, so a project added after registration is found
             // too.
             if (std::none_of(rows.begin(), rows.end(), [&id](const FolderCache& row) { return row.id == id; }))
                 return nullptr;
             return new CloudflareProjectLine(store, cloudflare, id);
         }});
    registry.bridge().add(cloudflareBridge);
}

} // namespace tavrin
