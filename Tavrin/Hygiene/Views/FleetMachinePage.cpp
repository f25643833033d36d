/*
 * Shows one machine of the fleet report, looked up by name, and builds its whole content anew on
 * each fleetChanged. refresh() finds the machine, assembles either the full page or a single
 * sentence, and then swaps it into the layout. The texts come from FleetPageLines; only the
 * arrangement is decided here.
 */
#include "Tavrin/Hygiene/Views/FleetMachinePage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/FleetPageLines.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "common/PlatformText.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

void addLines(QVBoxLayout* column, const std::vector<FleetPageLines::Line>& lines)
{
    for (const FleetPageLines::Line& line : lines)
        column->addWidget(new PageLine({.text = line.text, .note = line.note}));
}

} // namespace

FleetMachinePage::FleetMachinePage(HygieneStore& hygiene, QString name, QWidget* parent)
    : QWidget(parent), m_hygiene(hygiene), m_name(std::move(name))
{
    setObjectName(QStringLiteral("fleetMachinePage"));
    // Constructing the layout with this as its parent installs it on the page. refresh() uses
    // layout() without a null check, so this must come before the first call.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(&hygiene, &HygieneStore::fleetChanged, this, &FleetMachinePage::refresh);
    refresh();
}

void FleetMachinePage::refresh()
{
    const std::optional<FleetReport>& fleet = m_hygiene.state().fleet;
    const FleetMachine* machine = nullptr;
    if (fleet) {
        // The pointer leads into the store's report and is used only within this call, because a
        // later report may replace the machines. The page therefore keeps the name and searches
        // again each time.
        const auto found = std::ranges::find(fleet->machines, m_name, &FleetMachine::name);
        machine = found == fleet->machines.end() ? nullptr : &*found;
    }
    // Both branches set this, so the layout ends up with one widget. It has no parent until
    // addWidget() hands it to the page.
    QWidget* next = nullptr; // what the page shows now
    if (!machine) {
        next = hygieneProse(QStringLiteral("No values for ") + m_name + u'.');
    } else {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PageHeading(QStringLiteral("Right now"), QStringLiteral("Open Leitstand"),
                                          [this] { m_hygiene.peers().running.openLeitstand(); }));
        addLines(column, FleetPageLines::rightNow(*machine));
        column->addWidget(new PageHeading(QStringLiteral("Security")));
        addLines(column, FleetPageLines::security(*machine));
        column->addWidget(new PageHeading(QStringLiteral("Where this comes from")));
        column->addWidget(hygieneProse(PlatformText::shown(FleetPageLines::origin(m_name))));
        next = new DetailPage(FleetPageLines::when(*machine, m_hygiene.now()), machine->name,
                              machine->os.isEmpty() ? std::nullopt : std::optional(machine->os), content);
    }
    WidgetSwap::clear(*layout());
    layout()->addWidget(next);
}

} // namespace tavrin
