#include "Tavrin/MenuBar/Views/MenuBarViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MenuBar/Views/StoreMood.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerMenuBarViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.addSnapshotKeys([&store](QMap<QString, QString>& snapshot, const QDateTime&) {
        snapshot.insert(QStringLiteral("mascot.mood"), mascotMood::toString(mascotMood::ofStore(store)));
    });
}

} // namespace tavrin
