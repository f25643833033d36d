#pragma once

// Moves the application to named places for automation: the places the features registered
// (BridgeRegistry::addNavigation), the main window's lists, tables and pages, the settings, the
// tray panel and its preview window, and a description of the windows. Unknown names and
// parameters fall back to stated defaults; every answer is one line.

#include "HarniskRunApp/Bridge/NavigationProvider.h"

namespace tavrin {

class MainRegistry;
class WibbeltStore;

class WibbeltNavigationProvider final : public NavigationProvider {
public:
    // The features' places come from `registry`; without one, from the main window's
    // (MainWindow::registry()) at each call.
    explicit WibbeltNavigationProvider(WibbeltStore& store, const MainRegistry* registry = nullptr)
        : m_store(store), m_registry(registry)
    {
    }

    QCoro::Task<NavigationResult> navigate(QString route, QMap<QString, QString> parameters) override;
    QStringList availableRoutes() const override;

private:
    const MainRegistry& registry() const;
    NavigationResult navigateNow(const QString& route, const QMap<QString, QString>& parameters);
    NavigationResult openTable(const QMap<QString, QString>& parameters);
    NavigationResult openSteering(const QMap<QString, QString>& parameters);
    NavigationResult openMain(const QMap<QString, QString>& parameters);
    NavigationResult openSettings(const QMap<QString, QString>& parameters);
    QCoro::Task<NavigationResult> openPanel();
    NavigationResult openPanelPreview();

    WibbeltStore& m_store;
    const MainRegistry* m_registry;
};

} // namespace tavrin
