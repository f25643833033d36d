#pragma once

// Moves the application to named places for automation: the main window's lists, tables, pages
// and tools, the settings, the tray panel and its preview window, and a description of the
// windows. Unknown names and parameters fall back to stated defaults; every answer is one line.

#include "HarniskRunApp/Bridge/NavigationProvider.h"

namespace tavrin {

class WibbeltStore;

class WibbeltNavigationProvider final : public NavigationProvider {
public:
    explicit WibbeltNavigationProvider(WibbeltStore& store) : m_store(store) {}

    QCoro::Task<NavigationResult> navigate(QString route, QMap<QString, QString> parameters) override;
    QStringList availableRoutes() const override;

private:
    NavigationResult navigateNow(const QString& route, const QMap<QString, QString>& parameters);
    NavigationResult openDashboard(const QMap<QString, QString>& parameters);
    NavigationResult openTable(const QMap<QString, QString>& parameters);
    NavigationResult openSteering(const QMap<QString, QString>& parameters);
    NavigationResult openMain(const QMap<QString, QString>& parameters);
    NavigationResult openSettings(const QMap<QString, QString>& parameters);
    NavigationResult openResonanceCluster(const QMap<QString, QString>& parameters);
    QCoro::Task<NavigationResult> openPanel();
    NavigationResult openPanelPreview();

    WibbeltStore& m_store;
};

} // namespace tavrin
