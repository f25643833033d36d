/*
 * Registers two section builders for the project page, each making a fold for the project whose id
 * the page passes in. The builder looks up the callouts slice and the project's steering row when
 * it runs, and turns the row into a function that yields the project's path. The folds keep that
 * function instead of a fixed string and call it again whenever they decide on their visibility or
 * build their content. Signals of the callouts and the vault drive those decisions after the first
 * one.
 */
#include "Tavrin/Callouts/Views/CalloutProjectSections.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VaultSectionTexts.h"
#include "Tavrin/Callouts/Views/ProjectCalloutsSection.h"
#include "Tavrin/Callouts/Views/VaultSection.h"
#include "Tavrin/DesignKit/PageFold.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QUuid>

namespace tavrin::CalloutProjectSections {
namespace {

using Path = std::function<QString()>;

QWidget* vault(WibbeltStore& store, CalloutStore& callouts, Path path)
{
    // The builder lambda copies `path` here, before `show` below moves the original away; swapping
    // the two would hand the inner section an empty function.
    auto* fold = new PageFold(
        QStringLiteral("In the Vault"), QStringLiteral("fold.page.vault"),
        [&store, &callouts, path] { return new VaultSection(callouts.vault(), path(), false, store.desktop()); });
    fold->setObjectName(QStringLiteral("projectVault"));
    // The section inside follows the vault itself.
    const auto show = [fold, &callouts, path = std::move(path)] {
        const std::optional<QString> summary = VaultSectionTexts::foldSummary(callouts.vault().vaultIndex(), path());
        fold->setVisible(summary.has_value());
        fold->setSummary(summary.value_or(QString()));
    };
    // The fold is the connection's context, so the connection ends when the fold is deleted and
    // `show` does not run on a dead pointer.
    QObject::connect(&callouts.vault(), &VaultSync::vaultChanged, fold, show);
    // The signal reports later changes, so the state at building time has to be set by hand.
    show();
    return fold;
}

QWidget* calloutsFold(WibbeltStore& store, CalloutStore& callouts, Path path)
{
    auto* fold = new PageFold(QStringLiteral("Callouts"), QStringLiteral("fold.page.callouts"),
                              [&store, path] { return new ProjectCalloutsSection(store, path(), false); });
    fold->setObjectName(QStringLiteral("projectCallouts"));
    const auto show = [fold, &callouts, path = std::move(path)] {
        fold->setVisible(ProjectCalloutsSection::hasContent(callouts, path()));
    };
    QObject::connect(&callouts, &CalloutStore::calloutsChanged, fold, show);
    QObject::connect(&callouts, &CalloutStore::paraChanged, fold, show);
    show();
    return fold;
}

// A fold of the project named by the parameter, while the store has the callouts slice and the
// project a steering row.
template <typename Make>
CompositeSection section(int order, WibbeltStore& store, Make make)
{
    return {order, [&store, make](const QString& parameter) -> QWidget* {
                CalloutStore* callouts = store.findSlice<CalloutStore>();
                const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
                Path path = steering ? steering->followPath(QUuid::fromString(parameter)) : Path();
                // Null means no section. The path function is tested as well as the slice, because
                // calling an empty std::function throws.
                return callouts && path ? make(*callouts, std::move(path)) : nullptr;
            }};
}

} // namespace

// After the next steps (the page's own, 500), before the sharpening rounds (800).
void add(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.sections().add(CompositePage::Project, section(600, store, [&store](CalloutStore& callouts, Path path) {
                                return vault(store, callouts, std::move(path));
                            }));
    registry.sections().add(CompositePage::Project, section(700, store, [&store](CalloutStore& callouts, Path path) {
                                return calloutsFold(store, callouts, std::move(path));
                            }));
}

} // namespace tavrin::CalloutProjectSections
