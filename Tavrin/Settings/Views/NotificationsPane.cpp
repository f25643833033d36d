/*
 * Lays out three controls, each with a note on when its notice appears, and ties them to the
 * configuration in both directions. An edit runs the lambda given to its control, which sets one
 * field. When the store reports a Config change, refresh copies all three fields back into the
 * controls, so a change made elsewhere shows up here too.
 */
#include "Tavrin/Settings/Views/NotificationsPane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

using namespace settingsTexts;

// The controls are made in the initialiser list with their write lambdas and have no parent yet;
// adding them to the layouts below hands them to this pane.
NotificationsPane::NotificationsPane(WibbeltStore& store, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_perDay(paneParts::configStepper(store, QStringLiteral("Gem notices per day:"), noticesLow, noticesHigh,
                                        [](WibbeltConfig& c, qint64 n) { c.maxNotificationsPerDay = n; })),
      m_nudge(paneParts::configSwitch(store, QStringLiteral("Tavrin’s Morning Nudge"),
                                      [](WibbeltConfig& c, bool on) { c.nudgesEnabled = on; })),
      m_reminder(paneParts::configSwitch(store, QStringLiteral("Follow-Up Reminder"),
                                         [](WibbeltConfig& c, bool on) { c.findReviewNotificationsEnabled = on; }))
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(16);
    pane->addWidget(paneParts::title(settingsPanes::notifications()));

    QVBoxLayout* gems = paneParts::group(*pane, 4);
    // Aligned left, the stepper keeps its own width; without the flag it could be stretched across
    // the column.
    gems->addWidget(m_perDay, 0, Qt::AlignLeft);
    gems->addWidget(paneParts::note(
        QStringLiteral("When a scan finds a project with gem ≥ 80. Counted per day, not per scan — 0 turns it off.")));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* nudge = paneParts::group(*pane, 4);
    nudge->addWidget(m_nudge);
    nudge->addWidget(paneParts::note(
        QStringLiteral("One tip a day — only a project that Steering has on “Continue”, with its next step.")));
    pane->addWidget(paneParts::divider());

    QVBoxLayout* reminder = paneParts::group(*pane, 4);
    reminder->addWidget(m_reminder);
    reminder->addWidget(
        paneParts::note(QStringLiteral("When captured finds are due. At most once a day, never at launch.")));
    pane->addStretch(1);

    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    // The signal reports later changes only, so the first values have to be fetched here.
    refresh();
}

void NotificationsPane::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    paneParts::show(*m_perDay, config.maxNotificationsPerDay);
    paneParts::show(*m_nudge, config.nudgesEnabled);
    paneParts::show(*m_reminder, config.findReviewNotificationsEnabled);
}

} // namespace tavrin
