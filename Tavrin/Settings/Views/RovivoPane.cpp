/*
 * Builds the settings page for the background service from switches, a number stepper and four
 * lines that tell when each kind of run last happened. Each control carries a small setter that
 * writes one configuration field, and nothing else in the pane stores a setting. The way back runs
 * through the store: when its changed signal names the Config aspect, refresh reads the whole
 * configuration again and puts it into the controls and labels. The constructor has to create the
 * last-run labels before it calls refresh, because refresh walks the list it filled.
 */
#include "Tavrin/Settings/Views/RovivoPane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

using namespace settingsTexts;

namespace {

// A switch over one flag of the service's part of the configuration.
QCheckBox* serviceSwitch(WibbeltStore& store, const QString& label, bool MaintenanceConfig::*flag)
{
    // The member pointer picks the field, so one helper serves all four service switches: given
    // &MaintenanceConfig::weeklyDigest, switching on runs c.maintenance.weeklyDigest = true. It is
    // captured by value because the setter is called long after this function has returned.
    return paneParts::configSwitch(store, label, [flag](WibbeltConfig& c, bool on) { c.maintenance.*flag = on; });
}

} // namespace

// The controls are made in the initializer list without a parent; placing them in the layouts
// below hands them to the pane, which then deletes them. The load notices, the storage watch and
// the budget spell out their own setters: the first two flags lie directly in WibbeltConfig and
// the budget is a number, so serviceSwitch fits none of them.
RovivoPane::RovivoPane(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_enabled(serviceSwitch(store, QStringLiteral("Rovivo Service On"), &MaintenanceConfig::enabled)),
      m_weekly(serviceSwitch(store, QStringLiteral("Weekly Report"), &MaintenanceConfig::weeklyDigest)),
      m_monthly(serviceSwitch(store, QStringLiteral("Monthly: Portfolio Summary & Resonances"),
                              &MaintenanceConfig::monthlyPortfolio)),
      m_quarterly(serviceSwitch(store, QStringLiteral("Quarterly: Market Check, Idea Relevance & Star Jumps"),
                                &MaintenanceConfig::quarterlyBusiness)),
      m_loadHints(paneParts::configSwitch(store, QStringLiteral("Load Notices"),
                                          [](WibbeltConfig& c, bool on) { c.loadHintsEnabled = on; })),
      m_diskWatch(paneParts::configSwitch(store, QStringLiteral("Storage Watch"),
                                          [](WibbeltConfig& c, bool on) { c.diskWatchEnabled = on; })),
      m_budget(paneParts::configStepper(store, QStringLiteral("Max. AI analyses per run:"), budgetLow, budgetHigh,
                                        [](WibbeltConfig& c, qint64 n) { c.maintenance.budgetPerRun = n; }))
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(20);
    pane->addWidget(paneParts::title(settingsPanes::rovivo()));
    pane->addWidget(paneParts::note(QStringLiteral(
        "Every hour the Rovivo checks in the background what is due: new folders in your watched folders, "
        "a Git refresh, and scheduled AI analyses. Runs only while the app is running.")));

    // The pane's spacing of 20 separates the blocks, while each group keeps its own lines closer
    // together, 8 here and 4 in the list of last runs.
    QVBoxLayout* service = paneParts::group(*pane, 8);
    service->addLayout(paneParts::wrappingSwitch(m_enabled));
    service->addWidget(paneParts::note(
        QStringLiteral("When memory is full or the Mac runs hot, it pauses its AI runs and catches up later.")));
    service->addLayout(paneParts::wrappingSwitch(m_weekly));
    service->addLayout(paneParts::wrappingSwitch(m_monthly));
    service->addLayout(paneParts::wrappingSwitch(m_quarterly));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* watch = paneParts::group(*pane, 8);
    watch->addLayout(paneParts::wrappingSwitch(m_loadHints));
    watch->addWidget(paneParts::note(
        QStringLiteral("A short pop-up when the Mac has been busy for three minutes or memory runs low — with the "
                       "processes and projects causing it. If the load continues, at most one every half hour.")));
    watch->addLayout(paneParts::wrappingSwitch(m_diskWatch));
    watch->addWidget(paneParts::note(
        QStringLiteral("Checks free space every hour. When it runs low, “This Mac” shows how much space dormant "
                       "projects take and where build leftovers are; when space is critically low, Tavrin tells you "
                       "once a day.")));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* budget = paneParts::group(*pane, 8);
    budget->addWidget(paneParts::headline(QStringLiteral("Budget")));
    budget->addWidget(m_budget, 0, Qt::AlignLeft);
    budget->addWidget(paneParts::note(QStringLiteral("What the budget can’t cover stays due and runs next time.")));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* runs = paneParts::group(*pane, 4);
    runs->addWidget(paneParts::headline(QStringLiteral("Last Runs")));
    // The order of these labels fixes the index of each entry in m_lastRuns, and refresh pairs the
    // entries by index with its array of dates. A new kind of run needs a label here and a date at
    // the same position there; a label alone would make refresh read past the end of the array.
    for (const QString& label :
         {QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Quarterly")}) {
        auto* row = new QHBoxLayout;
        auto* name = new KitLabel(label);
        name->style(TextStyle::caption);
        // Stays without text until refresh fills it at the end of the constructor.
        auto* when = new KitLabel;
        when->style(TextStyle::caption);
        row->addWidget(name);
        row->addStretch(1);
        row->addWidget(when);
        runs->addLayout(row);
        m_lastRuns.push_back(when);
    }
    // Takes up the spare height, so that the groups stay together at the top of a tall window.
    pane->addStretch(1);

    // The dates of the last runs are part of the configuration too, so the one Config test covers
    // both the controls and the labels. Other aspects are ignored because nothing here is read
    // from them.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    // The signal reports only later changes, so the first values have to be fetched by hand.
    refresh();
}

// Copies in one direction only, from the store to the widgets, and always all of them, since the
// signal does not say which field changed.
void RovivoPane::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    const MaintenanceConfig& service = config.maintenance;
    paneParts::show(*m_enabled, service.enabled);
    paneParts::show(*m_weekly, service.weeklyDigest);
    paneParts::show(*m_monthly, service.monthlyPortfolio);
    paneParts::show(*m_quarterly, service.quarterlyBusiness);
    paneParts::show(*m_loadHints, config.loadHintsEnabled);
    paneParts::show(*m_diskWatch, config.diskWatchEnabled);
    paneParts::show(*m_budget, service.budgetPerRun);
    // Read once, so that all four lines are worded against the same moment.
    const QDateTime now = m_store.now();
    const std::optional<QDateTime> dates[] = {service.lastDailyRun, service.lastWeeklyRun, service.lastMonthlyRun,
                                              service.lastQuarterlyRun};
    for (size_t i = 0; i < m_lastRuns.size(); ++i) {
        m_lastRuns[i]->setText(lastRun(dates[i], now));
        // A kind of run without a date is drawn in the fainter tertiary tone, which sets it apart
        // from the lines that have one.
        m_lastRuns[i]->tone(dates[i] ? KitLabel::Tone::secondary : KitLabel::Tone::tertiary);
    }
}

} // namespace tavrin
