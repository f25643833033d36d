#pragma once

// Named actions that drive the application's features without the user interface, for test
// harnesses: the actions the features registered (BridgeRegistry::addAction) and those still
// listed here. Each has its class (ActionClass); those that change stored data or destroy
// something run only in the test bundle (TestBundle). Every failure is an answer with success
// false; nothing is thrown.

#include "HarniskRunApp/Bridge/ActionProvider.h"
#include "Tavrin/MainWindow/BridgeAction.h"

#include <QHash>
#include <QSet>

#include <variant>

namespace tavrin {

class MainRegistry;
class WibbeltStore;

class WibbeltActionProvider final : public ActionProvider {
public:
    using Parameters = QMap<QString, QString>;

    // The features' actions come from `registry`; without one, from the main window's
    // (MainWindow::registry()) at each call.
    explicit WibbeltActionProvider(WibbeltStore& store, const MainRegistry* registry = nullptr);

    QCoro::Task<ActionResult> execute(QString action, QMap<QString, QString> parameters) override;
    // The actions a test client is told of: a fixed list of 24 in a fixed order, whatever the
    // bundle, so that clients can rely on it; every other action runs but is not advertised.
    QStringList availableActions() const override;
    // The class of every action by name: the one table the test-bundle rule reads.
    QMap<QString, ActionClass> actionClasses() const;
    // What a guarded action answers outside the test bundle.
    QString refusal(const QString& action) const;

private:
    using Immediate = ActionResult (WibbeltActionProvider::*)(const Parameters&);
    using Awaited = QCoro::Task<ActionResult> (WibbeltActionProvider::*)(Parameters);
    struct Entry {
        std::variant<Immediate, Awaited> run;
        ActionClass actionClass = ActionClass::reads;
    };
    const MainRegistry& registry() const;

    // Reads the project cache again.
    ActionResult reloadCaches(const Parameters&);
    // A test hook: hands an error to the run-time kit, which announces it to the debug clients.
    ActionResult reportError(const Parameters& parameters);

    WibbeltStore& m_store;
    const MainRegistry* m_registry;
    QHash<QString, Entry> m_entries;
};

} // namespace tavrin
