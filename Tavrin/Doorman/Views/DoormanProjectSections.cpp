/*
 * Builds three sections of the project page and keeps them current from the doorman's signals.
 * add() registers a factory for each; when a page is built, the factory looks up the steering,
 * gets a function that gives the project's folder, and passes both to twin(), unsaved() or
 * running(). The factories and sections hold references to the store and the doorman, so both must
 * outlive them.
 */
#include "Tavrin/Doorman/Views/DoormanProjectSections.h"

#include "Tavrin/Doorman/DoormanPageTexts.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/RunningSection.h"
#include "Tavrin/Doorman/Views/TwinSection.h"
#include "Tavrin/Doorman/Views/UnsavedSection.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QUuid>

namespace tavrin::DoormanProjectSections {
namespace {

using Path = std::function<QString()>;

QWidget* twin(WibbeltStore&, DoormanStore& doorman, const SteeringReading&, Path path)
{
    auto* section = new TwinSection(doorman);
    // The folder is asked for at each update, not stored, so the match is looked up under the path
    // the project has then.
    const auto show = [section, &doorman, path = std::move(path)] {
        section->update(doorman.lookAlikes().doormanMatch(path()));
    };
    // The section is the context of the watch, which ties the callback to the widget it writes to.
    // The call of show() below fills the section at once, without waiting for a first signal.
    doorman.lookAlikes().watchMatches(section, show);
    show();
    return section;
}

QWidget* unsaved(WibbeltStore& store, DoormanStore& doorman, const SteeringReading& steering, Path path)
{
    auto* section = new UnsavedSection(store.desktop());
    const auto show = [section, &doorman, &steering, path = std::move(path)] {
        // The clock is read at each update too, so a report is judged by the current time rather
        // than by when the page was opened.
        section->update(DoormanPageTexts::unsavedEntry(doorman.state().eveningReport, path(), steering.now()));
    };
    QObject::connect(&doorman, &DoormanStore::eveningChanged, section, show);
    show();
    return section;
}

QWidget* running(WibbeltStore&, DoormanStore& doorman, const SteeringReading&, Path path)
{
    // This section gets the folder as a value and the doorman itself, so the signal needs no
    // arguments from here.
    auto* section = new RunningSection(doorman, path());
    QObject::connect(&doorman, &DoormanStore::runningChanged, section, &RunningSection::update);
    return section;
}

// A section of the project named by the parameter; none for a project without a steering row.
CompositeSection section(int order, WibbeltStore& store, DoormanStore& doorman,
                         QWidget* (*make)(WibbeltStore&, DoormanStore&, const SteeringReading&, Path))
{
    return {order, [&store, &doorman, make](const QString& parameter) -> QWidget* {
                const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
                Path path = steering ? steering->followPath(QUuid::fromString(parameter)) : Path();
                // A path function exists only if the steering was found, so this one test also
                // covers the use of `*steering`. A null result means the page has no such section.
                return path ? make(store, doorman, *steering, std::move(path)) : nullptr;
            }};
}

} // namespace

// Around the goals (200): the look-alike above them, the unsaved work and what runs below.
void add(MainRegistry& registry, DoormanStore& doorman)
{
    WibbeltStore& store = registry.store();
    registry.sections().add(CompositePage::Project, section(100, store, doorman, twin));
    registry.sections().add(CompositePage::Project, section(300, store, doorman, unsaved));
    registry.sections().add(CompositePage::Project, section(400, store, doorman, running));
}

} // namespace tavrin::DoormanProjectSections
