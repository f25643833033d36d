#include "Tavrin/MenuBar/Views/MenuBarViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MenuBar/GemNotices.h"
#include "Tavrin/MenuBar/Views/StoreMood.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

namespace tavrin {

void registerMenuBarViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The scans' gem notices and the morning nudge post on the desktop once it is there.
    GemNotices& notices = store.attachOnce<GemNotices>();
    registry.steps().addLaunch([&notices, &store](NotificationCenter& notifications) {
        notices.install(notifications, [&store] { return store.now(); });
        return std::shared_ptr<void>();
    });
    registry.bridge().addSnapshotKeys([&store](QMap<QString, QString>& snapshot, const QDateTime&) {
        snapshot.insert(QStringLiteral("mascot.mood"), mascotMood::toString(mascotMood::ofStore(store)));
    });
}

} // namespace tavrin
