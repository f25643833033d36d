/*
 * Draws the load page for either memory or the processors and rebuilds it whole on each refresh.
 * Measuring and stopping are coroutines that nobody waits for: a measurement returns as the
 * store's loadChanged signal, a stop ends by calling refresh itself. What must outlast a rebuild
 * is kept in the page, namely the groups whose stop failed and the question now open.
 */
#include "Tavrin/Hygiene/Views/MacPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/Hygiene/Views/MacLoadTexts.h"
#include "Tavrin/Hygiene/Views/ProcessRow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>

namespace tavrin {

namespace {

// The new snapshot replaces the old in the load slice, which tells the page to redraw.
void measure(LoadStore& load)
{
    // The store is passed as a parameter and not captured: parameters live in the coroutine's
    // frame, while captures would go with the temporary lambda at the first suspension. The store
    // has to outlive the measurement.
    [](LoadStore& slice) -> QCoro::Task<> { co_await slice.takeLoadSnapshot(); }(load);
}

} // namespace

MacPage::MacPage(WibbeltStore& store, LoadStore& load, bool memory, Readings readings, QWidget* parent)
    : QWidget(parent), m_store(store), m_load(load), m_memory(memory), m_readings(std::move(readings))
{
    setObjectName(QStringLiteral("macPage"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(&load, &LoadStore::loadChanged, this, &MacPage::refresh);
    refresh();
}

void MacPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the page again keeps the old figures; after the first measurement a new one from
    // this page takes the button.
    if (!m_load.loadSnapshot())
        measure(m_load);
}

QWidget* MacPage::content(const MacRows::LoadInputs& machine)
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(22);
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button's function refers to the store and not to the page or this call's locals, so it
    // stays valid after content returns.
    LoadStore& load = m_load;
    column->addWidget(new PageHeading(m_memory ? QStringLiteral("Biggest users") : QStringLiteral("Busy right now"),
                                      QStringLiteral("Measure Again"), [&load] { measure(load); }));
    const std::optional<LoadWatch::Snapshot>& snapshot = m_load.loadSnapshot();
    // An empty list for the reference below to bind to, so that no groups are copied; it has to
    // live as long as `shown`.
    const std::vector<LoadWatch::Group> none;
    const std::vector<LoadWatch::Group>& shown = !snapshot ? none : m_memory ? snapshot->byMemory : snapshot->byCPU;
    // The processor share is passed on only for the CPU page and only once measured, so an empty
    // memory list is never explained by busy processors.
    if (shown.empty())
        column->addWidget(hygieneProse(
            MacLoadTexts::emptyText(m_store.state().config.loadHintsEnabled,
                                    snapshot && !m_memory ? std::optional(snapshot->cpuShare) : std::nullopt)));
    // Each row's function holds its own copy of the group, because the snapshot it came from may
    // be replaced while the row or its question is still up.
    for (const LoadWatch::Group& group : shown)
        column->addWidget(
            new ProcessRow(group, m_memory, {m_failed.contains(group.id()), [this, group] { ask(group); }}));
    stack->addWidget(groups);
    if (!m_memory)
        stack->addWidget(hygieneProse(MacLoadTexts::cpuCounts()));
    if (m_memory && machine.underLoad)
        stack->addWidget(hygieneProse(QStringLiteral("The Rovivo Service pauses its AI runs until enough is free "
                                                     "again. Shutting down booted simulators usually helps fastest.")));
    stack->addStretch();
    return content;
}

void MacPage::ask(const LoadWatch::Group& group)
{
    // One question at a time: further clicks do nothing until the open one is destroyed and the
    // QPointer turns null.
    if (m_question)
        return;
    m_question = Confirmation::askThen(*this,
                                       {.title = MacLoadTexts::stopTitle(group),
                                        .message = MacLoadTexts::detail(group),
                                        .confirm = QStringLiteral("Stop"),
                                        .destructive = true},
                                       [this, group] { stop(group); });
}

void MacPage::stop(const LoadWatch::Group& group)
{
    // The page may be closed while the stop is under way, so it is held weakly and checked after
    // the wait; the stop itself still runs to its end. The group is copied into the coroutine's
    // frame for the same reason.
    [](QPointer<MacPage> page, LoadStore& load, LoadWatch::Group stopped) -> QCoro::Task<> {
        QCoro::Task<bool> stopping = load.stopGroup(stopped);
        const bool worked = co_await stopping;
        if (!page)
            co_return;
        if (worked)
            page->m_failed.remove(stopped.id());
        else
            page->m_failed.insert(stopped.id());
        // Redraws at once, so that the failure mark appears or goes without a new measurement.
        page->refresh();
    }(QPointer(this), m_load, group);
}

void MacPage::refresh()
{
    // Read once, so the heading and the content below speak of the same reading. Without a
    // function the defaults stand in.
    const MacRows::LoadInputs machine = m_readings.machine ? m_readings.machine() : MacRows::LoadInputs{};
    const std::optional<LoadWatch::Snapshot>& snapshot = m_load.loadSnapshot();
    const std::optional<QString> meta = m_memory
        ? MacLoadTexts::memoryMeta(m_readings.memoryInUse ? m_readings.memoryInUse() : std::nullopt,
                                   machine.memoryPressure)
        : MacLoadTexts::cpuMeta(snapshot);
    auto* page = new DetailPage(MacLoadTexts::when(snapshot, m_store.now()),
                                m_memory ? QStringLiteral("Memory") : QStringLiteral("CPU"), meta, content(machine));
    // The layout holds a single page, so the old one is removed before the new one goes in.
    WidgetSwap::clear(*layout());
    layout()->addWidget(page);
}

} // namespace tavrin
