#pragma once

// A store of its own with one watch folder, a page registry whose pages name what they were
// built for, and the main window's entry points working on both.

#include "Tavrin/MainWindow/RouteKind.h"
#include "Tavrin/MainWindow/Views/PageRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace tavrin::test {

class ShellFixture final {
public:
    // Registers test pages for `pages` (their object name is "<kind>:<parameter>@<tab>") and a
    // list widget for `lists`.
    ShellFixture();
    ~ShellFixture();

    WibbeltStore& store() { return *m_store; }
    PageRegistry& registry() { return m_registry; }
    // A cached project row with this id and name, and its record when one is given.
    void addProject(const QUuid& id, const QString& name, std::optional<WibbeltData> record = std::nullopt);
    void setWatchFolder(bool present);

    // The object name a test page carries.
    static QString pageName(RouteKind kind, const QString& parameter, const QString& tab = QStringLiteral("Overview"));

private:
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
    PageRegistry m_registry;
};

} // namespace tavrin::test
