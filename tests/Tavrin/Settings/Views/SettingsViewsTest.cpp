/*
 * Drives the settings panes through their real controls and checks what reaches the store's state
 * and the saved configuration. Each test builds its own StoreFixture and constructs a pane on that
 * store. It then clicks, types or sets values and compares both store.state().config and a fresh
 * WibbeltConfig::load(). Changes made through the store run the other way and must show in the
 * pane without the event loop turning in between. The last test goes through the page registry
 * instead of constructing the pane itself.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/Views/GeneralPane.h"
#include "Tavrin/Settings/Views/NotificationsPane.h"
#include "Tavrin/Settings/Views/RovivoPane.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "Tavrin/Settings/Views/ToolsPane.h"
#include "common/Defaults.h"
#include "tests/support/NamedControl.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The room the detail column of the smallest main window (1100×700) leaves a page beside its
// vertical scroll bar; the window tour checks the panes as it finds them, these tests the rows
// it does not show.
constexpr int narrowestColumn = 319;

// The n-th spin box of a pane, top to bottom.
QSpinBox* stepper(const QWidget& pane, int n = 0)
{
    // A pane with n or fewer spin boxes gives nullptr here, because value() returns a default
    // value beyond the end of the list. The callers dereference the result directly.
    return pane.findChildren<QSpinBox*>().value(n);
}

} // namespace

// The settings window's own panes writing the configuration.
class SettingsViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first checks pin the starting values: a limit of 2, the nudge on and the reminder off.
    // The clicks then flip both boxes, so each saved flag must differ from its start.
    void notificationsWriteAndSave()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        NotificationsPane pane(store);
        QCOMPARE(stepper(pane)->value(), 2);
        QCheckBox* nudge = test::namedControl<QCheckBox>(pane, "Tavrin’s Morning Nudge");
        QCheckBox* reminder = test::namedControl<QCheckBox>(pane, "Follow-Up Reminder");
        QVERIFY(nudge && reminder);
        QVERIFY(nudge->isChecked());
        QVERIFY(!reminder->isChecked());

        stepper(pane)->setValue(9); // the stepper ends at 5
        nudge->click();
        reminder->click();
        QCOMPARE(store.state().config.maxNotificationsPerDay, 5);
        // Loading anew compares what was saved, not just the state the store holds in memory.
        const WibbeltConfig saved = WibbeltConfig::load();
        QCOMPARE(saved.maxNotificationsPerDay, 5);
        QVERIFY(!saved.nudgesEnabled);
        QVERIFY(saved.findReviewNotificationsEnabled);

        // A change made elsewhere shows at once.
        store.changeConfig([](WibbeltConfig& config) { config.maxNotificationsPerDay = 0; });
        // No events are processed between the change and this check, so the pane has to take up
        // the new value within changeConfig().
        QCOMPARE(stepper(pane)->value(), 0);
        QVERIFY(!test::screenshot(pane, "settings-notifications", QSize(700, 0)).isNull());
    }

    void generalWritesEveryField()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        GeneralPane pane(store);
        // isVisible() is false for every child of a window that was not shown, so the checks on
        // the reset buttons need the pane on screen.
        pane.show();
        QPlainTextEdit* style = pane.findChild<QPlainTextEdit*>();
        QCOMPARE(style->toPlainText(), WibbeltConfig::defaultWorkingStyle());
        QPushButton* resetStyle = nullptr;
        QPushButton* resetName = nullptr;
        // Both resets carry the same text, so only their order tells them apart: the first match
        // becomes resetStyle and the next resetName. A button added ahead of them with this text
        // would shift both.
        for (QPushButton* button : pane.findChildren<QPushButton*>())
            if (button->text() == "Reset to Default")
                (resetStyle ? resetName : resetStyle) = button;
        QVERIFY(resetStyle && resetName);
        QVERIFY(!resetStyle->isVisible());

        // A trailing line feed is a different text: saved, and the reset offered.
        style->setPlainText(WibbeltConfig::defaultWorkingStyle() + "\n");
        QCOMPARE(WibbeltConfig::load().workingStyle, WibbeltConfig::defaultWorkingStyle() + "\n");
        QVERIFY(resetStyle->isVisible());
        // An emptied field is saved as empty and does not fall back to the default text. QString()
        // compares equal to any empty string, so null and empty count alike here.
        style->clear();
        QCOMPARE(WibbeltConfig::load().workingStyle, QString());
        resetStyle->click();
        QCOMPARE(store.state().config.workingStyle, WibbeltConfig::defaultWorkingStyle());
        QCOMPARE(style->toPlainText(), WibbeltConfig::defaultWorkingStyle());
        QVERIFY(!resetStyle->isVisible());

        QLineEdit* name = test::namedControl<QLineEdit>(pane, "Name of the chat assistant");
        name->clear();
        // Typed keys emit textEdited as a user's input does, which setText() would not. The
        // leading space has to survive into the saved name.
        QTest::keyClicks(name, " Ada");
        QCOMPARE(WibbeltConfig::load().assistantName, QStringLiteral(" Ada"));
        QVERIFY(resetName->isVisible());
        // With everything selected the first key replaces the old text, so the field ends as
        // "Zorvan" and not " AdaZorvan".
        name->selectAll();
        QTest::keyClicks(name, "Zorvan");
        QVERIFY(!resetName->isVisible());

        stepper(pane)->setValue(0); // "Max. active projects" stays at least 1
        QCOMPARE(store.state().config.maxActiveProjects, 1);

        QComboBox* interval = test::namedControl<QComboBox>(pane, "Scan interval");
        // Emitting activated stands in for the user's choice but leaves the combo box's current
        // index alone. The handler gets index 2, the third entry, which must save 48 hours.
        interval->activated(2);
        QCOMPARE(WibbeltConfig::load().scanIntervalHours, 48);

        QCheckBox* enabled = test::namedControl<QCheckBox>(pane, "Tavrin On");
        // Each click must raise the generation by one, so off and on again gives plus 2 although
        // the switch ends where it began.
        const qint64 generation = store.steeringGeneration();
        enabled->click();
        enabled->click();
        QCOMPARE(store.steeringGeneration(), generation + 2);
        QVERIFY(WibbeltConfig::load().isEnabled);

        // The text size goes to its own key and leaves the configuration as it was.
        QCOMPARE(test::namedControl<QComboBox>(pane, "Text size")->currentText(),
                 QStringLiteral("Standard")); // never chosen
        // Taken just before the text size changes, so that the JSON comparison below covers every
        // field written to the configuration.
        const WibbeltConfig before = WibbeltConfig::load();
        test::namedControl<QComboBox>(pane, "Text size")->activated(2);
        QCOMPARE(Defaults::standard().value(TextSize::settingKey()).toString(), QStringLiteral("extraLarge"));
        QCOMPARE(WibbeltConfig::load().toJson(), before.toJson());
        // The size is stored outside the configuration, so the key is removed by hand to keep
        // "extraLarge" from reaching later readers of these defaults.
        Defaults::standard().remove(TextSize::settingKey());

        QPushButton* scanNow = test::namedControl<QPushButton>(pane, "Scan Now");
        // Only the flag is set and no scan runs: the button has to follow the store's state in
        // both directions.
        store.set(&StoreState::isScanning, true);
        QVERIFY(!scanNow->isEnabled());
        store.set(&StoreState::isScanning, false);
        QVERIFY(scanNow->isEnabled());
        QVERIFY(!test::screenshot(pane, "settings-general", QSize(700, 0)).isNull());
    }

    // Every optional row shown at once: the two resets beside their fields.
    void generalFitsTheNarrowestColumnWithEveryRow()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // Both values differ from their defaults before the pane exists, so its first layout
        // already has to include the two resets.
        store.changeConfig([](WibbeltConfig& config) {
            config.workingStyle = "Small steps.";
            config.assistantName = "A rather long assistant name";
        });
        GeneralPane pane(store);
        int resets = 0;
        // This pane is never shown, so isVisible() would be false throughout. isVisibleTo() asks
        // whether a button would appear if the pane did, and each true adds 1 to the count.
        for (const QPushButton* button : pane.findChildren<QPushButton*>())
            resets += button->text() == "Reset to Default" && button->isVisibleTo(&pane);
        QCOMPARE(resets, 2);
        // A minimum width above the column's 319 pixels would not fit; the failure message prints
        // the actual width.
        QVERIFY2(pane.minimumSizeHint().width() <= narrowestColumn,
                 qPrintable(QString::number(pane.minimumSizeHint().width())));
    }

    // All six switches start on and the budget at 10. Three are then switched off, while the
    // monthly report and the load notices stay untouched to show that the boxes write separate
    // fields.
    void rovivoSwitchesAndBudget()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        RovivoPane pane(store);
        const QStringList switches = {"Rovivo Service On",
                                      "Weekly Report",
                                      "Monthly: Portfolio Summary & Resonances",
                                      "Quarterly: Market Check, Idea Relevance & Star Jumps",
                                      "Load Notices",
                                      "Storage Watch"};
        for (const QString& label : switches) {
            QCheckBox* box = test::namedControl<QCheckBox>(pane, label);
            QVERIFY2(box, qPrintable(label));
            QVERIFY2(box->isChecked(), qPrintable(label));
        }
        QCOMPARE(stepper(pane)->value(), 10);
        test::namedControl<QCheckBox>(pane, "Rovivo Service On")->click();
        QCheckBox* weekly = test::namedControl<QCheckBox>(pane, "Weekly Report");
        QVERIFY(weekly->isEnabled()); // the cadences stay operable while the service is off
        weekly->click();
        test::namedControl<QCheckBox>(pane, "Storage Watch")->click();
        // The stepper ends at 50, so 60 is cut to 50 before it is saved.
        stepper(pane)->setValue(60);
        const WibbeltConfig saved = WibbeltConfig::load();
        QVERIFY(!saved.maintenance.enabled);
        QVERIFY(!saved.maintenance.weeklyDigest);
        QVERIFY(saved.maintenance.monthlyPortfolio);
        QVERIFY(!saved.diskWatchEnabled);
        QVERIFY(saved.loadHintsEnabled);
        QCOMPARE(saved.maintenance.budgetPerRun, 50);

        QStringList lines;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            lines << label->text();
        // Four labels read "never" at first. Setting the last daily run alone must turn exactly
        // one of them into "yesterday", leaving three.
        QCOMPARE(lines.count("never"), 4);
        store.changeConfig([](WibbeltConfig& config) {
            config.maintenance.lastDailyRun = QDateTime::currentDateTimeUtc().addDays(-1);
        });
        // The labels are looked up again rather than kept from before, so the check also holds if
        // the pane replaces them.
        lines.clear();
        for (const QLabel* label : pane.findChildren<QLabel*>())
            lines << label->text();
        QCOMPARE(lines.count("never"), 3);
        QVERIFY(lines.contains("yesterday"));
        QVERIFY(!test::screenshot(pane, "settings-rovivo", QSize(700, 0)).isNull());
    }

    void theMainWindowBuildsTheToolsPane()
    {
        StoreFixture stores;
        MainRegistry registry(stores.store());
        registerSettingsViews(registry);
        // The page has no parent here, so the unique_ptr owns it. Being declared last it is
        // destroyed first, before the registry and the store. A missing page or one of another
        // type makes the cast below null and fails the test.
        std::unique_ptr<QWidget> tools(registry.pages().make(RouteKind::Settings, "Tools"));
        QVERIFY(qobject_cast<ToolsPane*>(tools.get()));
    }
};

TAVRIN_TEST(SettingsViewsTest)

#include "SettingsViewsTest.moc"
