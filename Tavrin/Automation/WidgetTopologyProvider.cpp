#include "Tavrin/Automation/WidgetTopologyProvider.h"

#include "Tavrin/Automation/WidgetNodes.h"
#include "common/Locations.h"

#include <QApplication>
#include <QWidget>

#include <tuple>

namespace tavrin {

QCoro::Task<std::optional<UITopologySnapshot>> WidgetTopologyProvider::snapshot()
{
    co_return take();
}

QCoro::Task<std::optional<UITopologyCoverage>> WidgetTopologyProvider::coverage()
{
    co_return UITopologyCoverage{};
}

UITopologySnapshot WidgetTopologyProvider::take() const
{
    UITopologySnapshot snapshot;
    snapshot.schemaVersion = QStringLiteral("1");
    snapshot.appID = QApplication::applicationName();
    snapshot.buildID = locations::bundleIdentifier();
    snapshot.sessionID = QString::number(QApplication::applicationPid());
    // When the bridge's client got this snapshot, on the wall clock: no view shows it.
    snapshot.generatedAtUTC = QDateTime::currentDateTimeUtc();
    snapshot.entryRoutes = std::vector<QString>(m_entryRoutes.begin(), m_entryRoutes.end());
    // Qt keeps its windows in no fixed order; class, title and place give the same order each time.
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            windows << window;
    }
    std::sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        const auto key = [](const QWidget* w) {
            return std::tuple(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), w->x(), w->y());
        };
        return key(a) < key(b);
    });
    QHash<QString, int> seen;
    for (QWidget* window : windows) {
        const QString name = QString::fromLatin1(window->metaObject()->className());
        WidgetNodes::collect(window, name + u'#' + QString::number(seen[name]++), snapshot.nodes);
    }
    snapshot.metadata.insert(QStringLiteral("windows"), QString::number(windows.size()));
    return snapshot;
}

} // namespace tavrin
