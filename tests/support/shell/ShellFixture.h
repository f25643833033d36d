#pragma once

// A store of its own with one watch folder, a registry with the planned views, pages that name
// what they were built for and (unless left out) stand-ins for the features' lists, and the main
// window's entry points working on both. A feature's test leaves the stand-ins out and registers
// its own views before it shows the window.

#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace tavrin::test {

class ShellFixture final {
public:
    enum class Features { StandIns, None };

    // Registers test pages (their object name is "<kind>:<parameter>@<tab>"), the Scan tool's
    // page and, with stand-ins, a row for each feature list (a list widget for weiter).
    explicit ShellFixture(Features features = Features::StandIns);
    ~ShellFixture();

    WibbeltStore& store() { return *m_store; }
    MainRegistry& registry() { return *m_registry; }
    // A cached project row with this id and name, and its record when one is given.
    void addProject(const QUuid& id, const QString& name, std::optional<WibbeltData> record = std::nullopt);
    void setWatchFolder(bool present);

    // The object name a test page carries.
    static QString pageName(RouteKind kind, const QString& parameter, const QString& tab = QStringLiteral("Overview"));

private:
    void addStandIns();

    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
    std::unique_ptr<MainRegistry> m_registry;
};

} // namespace tavrin::test
