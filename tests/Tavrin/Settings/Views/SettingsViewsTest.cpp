#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/Views/GeneralPane.h"
#include "Tavrin/Settings/Views/GitHubPane.h"
#include "Tavrin/Settings/Views/NotYetPane.h"
#include "Tavrin/Settings/Views/NotificationsPane.h"
#include "Tavrin/Settings/Views/RovivoPane.h"
#include "Tavrin/Settings/Views/SettingsList.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "common/Defaults.h"
#include "tests/support/FakeGh.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

template <typename Widget>
Widget* named(const QWidget& pane, const QString& text)
{
    for (Widget* widget : pane.findChildren<Widget*>()) {
        if constexpr (std::is_base_of_v<QAbstractButton, Widget>) {
            // A switch whose text wraps beside it keeps the text as its name.
            if (widget->text() == text || (widget->text().isEmpty() && widget->accessibleName() == text))
                return widget;
        } else if (widget->accessibleName() == text) {
            return widget;
        }
    }
    return nullptr;
}

// The room the detail column of the smallest main window (1100×700) leaves a page beside its
// vertical scroll bar; the window tour checks the panes as it finds them, these tests the rows
// it does not show.
constexpr int narrowestColumn = 319;

// The n-th spin box of a pane, top to bottom.
QSpinBox* stepper(const QWidget& pane, int n = 0)
{
    return pane.findChildren<QSpinBox*>().value(n);
}

QStringList column(const RowListModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row).data(role).toString();
    return values;
}

} // namespace

// The settings list, the route to each pane, and the panes writing the configuration.
class SettingsViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listShowsTheSectionsAndSelectsGeneral()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.set(&StoreState::mainList, MainList::Einstellungen);
        SettingsList list(store);
        QCOMPARE(column(list.rows(), Qt::DisplayRole),
                 QStringList({"General", "Watched Folders", "AI Provider", "GitHub", "Notifications", "Rovivo Service",
                              "Tools", "Mail", "TRMNL", "N3"}));
        QCOMPARE(store.state().mainSelection, std::optional<QString>("settings:Allgemein"));
        QCOMPARE(column(list.rows(), RowListModel::RouteRole).at(1), QStringLiteral("settings:Überwachte Folder"));

        // Subtitles follow the configuration.
        const int rovivo = 5;
        QCOMPARE(column(list.rows(), RowListModel::SubtitleRole).at(rovivo),
                 QStringLiteral("Daily, weekly, monthly, quarterly"));
        store.changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = false; });
        QCOMPARE(column(list.rows(), RowListModel::SubtitleRole).at(rovivo), QStringLiteral("Off"));
        store.changeConfig([](WibbeltConfig& config) { config.aiProvider = "openai"; });
        QCOMPARE(column(list.rows(), RowListModel::SubtitleRole).at(2), QStringLiteral("your AI endpoint"));
    }

    void routesPickTheirPane_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("pane"); // class name; empty: no page
        QTest::newRow("general") << "Allgemein"
                                 << "tavrin::GeneralPane";
        QTest::newRow("general in lower case") << "allgemein"
                                               << "";
        QTest::newRow("bare prefix") << ""
                                     << "";
        QTest::newRow("github") << "GitHub"
                                << "tavrin::GitHubPane";
        QTest::newRow("notifications") << "Benachrichtigungen"
                                       << "tavrin::NotificationsPane";
        QTest::newRow("rovivo") << "Rovivo-Dienst"
                                << "tavrin::RovivoPane";
        QTest::newRow("mail waits for its feature") << "Mail"
                                                    << "tavrin::NotYetPane";
        QTest::newRow("display waits for its feature") << "TRMNL"
                                                       << "tavrin::NotYetPane";
        QTest::newRow("keypad waits for its feature") << "N3"
                                                      << "tavrin::NotYetPane";
        QTest::newRow("folders") << "Überwachte Folder"
                                 << "tavrin::FoldersPane";
        QTest::newRow("folders spelt Ue") << "Ueberwachte Folder"
                                          << "";
    }
    void routesPickTheirPane()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, pane);
        StoreFixture stores;
        MainRegistry registry(stores.store());
        registerSettingsViews(registry);
        QVERIFY(registry.list(MainList::Einstellungen));
        std::unique_ptr<QWidget> page(registry.makePage(RouteKind::Settings, parameter));
        QCOMPARE(page ? QString::fromUtf8(page->metaObject()->className()) : QString(), pane);
    }

    void notificationsWriteAndSave()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        NotificationsPane pane(store);
        QCOMPARE(stepper(pane)->value(), 2);
        QCheckBox* nudge = named<QCheckBox>(pane, "Tavrin’s Morning Nudge");
        QCheckBox* reminder = named<QCheckBox>(pane, "Follow-Up Reminder");
        QVERIFY(nudge && reminder);
        QVERIFY(nudge->isChecked());
        QVERIFY(!reminder->isChecked());

        stepper(pane)->setValue(9); // the stepper ends at 5
        nudge->click();
        reminder->click();
        QCOMPARE(store.state().config.maxNotificationsPerDay, 5);
        const WibbeltConfig saved = WibbeltConfig::load();
        QCOMPARE(saved.maxNotificationsPerDay, 5);
        QVERIFY(!saved.nudgesEnabled);
        QVERIFY(saved.findReviewNotificationsEnabled);

        // A change made elsewhere shows at once.
        store.changeConfig([](WibbeltConfig& config) { config.maxNotificationsPerDay = 0; });
        QCOMPARE(stepper(pane)->value(), 0);
        QVERIFY(!test::screenshot(pane, "settings-notifications", QSize(700, 0)).isNull());
    }

    void generalWritesEveryField()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        GeneralPane pane(store);
        pane.show();
        QPlainTextEdit* style = pane.findChild<QPlainTextEdit*>();
        QCOMPARE(style->toPlainText(), WibbeltConfig::defaultWorkingStyle());
        QPushButton* resetStyle = nullptr;
        QPushButton* resetName = nullptr;
        for (QPushButton* button : pane.findChildren<QPushButton*>())
            if (button->text() == "Reset to Default")
                (resetStyle ? resetName : resetStyle) = button;
        QVERIFY(resetStyle && resetName);
        QVERIFY(!resetStyle->isVisible());

        // A trailing line feed is a different text: saved, and the reset offered.
        style->setPlainText(WibbeltConfig::defaultWorkingStyle() + "\n");
        QCOMPARE(WibbeltConfig::load().workingStyle, WibbeltConfig::defaultWorkingStyle() + "\n");
        QVERIFY(resetStyle->isVisible());
        style->clear();
        QCOMPARE(WibbeltConfig::load().workingStyle, QString());
        resetStyle->click();
        QCOMPARE(store.state().config.workingStyle, WibbeltConfig::defaultWorkingStyle());
        QCOMPARE(style->toPlainText(), WibbeltConfig::defaultWorkingStyle());
        QVERIFY(!resetStyle->isVisible());

        QLineEdit* name = named<QLineEdit>(pane, "Name of the chat assistant");
        name->clear();
        QTest::keyClicks(name, " Ada");
        QCOMPARE(WibbeltConfig::load().assistantName, QStringLiteral(" Ada"));
        QVERIFY(resetName->isVisible());
        name->selectAll();
        QTest::keyClicks(name, "Zorvan");
        QVERIFY(!resetName->isVisible());

        stepper(pane)->setValue(0); // "Max. active projects" stays at least 1
        QCOMPARE(store.state().config.maxActiveProjects, 1);

        QComboBox* interval = named<QComboBox>(pane, "Scan interval");
        interval->activated(2);
        QCOMPARE(WibbeltConfig::load().scanIntervalHours, 48);

        QCheckBox* enabled = named<QCheckBox>(pane, "Tavrin On");
        const qint64 generation = store.steeringGeneration();
        enabled->click();
        enabled->click();
        QCOMPARE(store.steeringGeneration(), generation + 2);
        QVERIFY(WibbeltConfig::load().isEnabled);

        // The text size goes to its own key and leaves the configuration as it was.
        QCOMPARE(named<QComboBox>(pane, "Text size")->currentText(), QStringLiteral("Standard")); // never chosen
        const WibbeltConfig before = WibbeltConfig::load();
        named<QComboBox>(pane, "Text size")->activated(2);
        QCOMPARE(Defaults::standard().value(TextSize::settingKey()).toString(), QStringLiteral("extraLarge"));
        QCOMPARE(WibbeltConfig::load().toJson(), before.toJson());
        Defaults::standard().remove(TextSize::settingKey());

        QPushButton* scanNow = named<QPushButton>(pane, "Scan Now");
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
        store.changeConfig([](WibbeltConfig& config) {
            config.workingStyle = "Small steps.";
            config.assistantName = "A rather long assistant name";
        });
        GeneralPane pane(store);
        int resets = 0;
        for (const QPushButton* button : pane.findChildren<QPushButton*>())
            resets += button->text() == "Reset to Default" && button->isVisibleTo(&pane);
        QCOMPARE(resets, 2);
        QVERIFY2(pane.minimumSizeHint().width() <= narrowestColumn,
                 qPrintable(QString::number(pane.minimumSizeHint().width())));
    }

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
            QCheckBox* box = named<QCheckBox>(pane, label);
            QVERIFY2(box, qPrintable(label));
            QVERIFY2(box->isChecked(), qPrintable(label));
        }
        QCOMPARE(stepper(pane)->value(), 10);
        named<QCheckBox>(pane, "Rovivo Service On")->click();
        QCheckBox* weekly = named<QCheckBox>(pane, "Weekly Report");
        QVERIFY(weekly->isEnabled()); // the cadences stay operable while the service is off
        weekly->click();
        named<QCheckBox>(pane, "Storage Watch")->click();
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
        QCOMPARE(lines.count("never"), 4);
        store.changeConfig([](WibbeltConfig& config) {
            config.maintenance.lastDailyRun = QDateTime::currentDateTimeUtc().addDays(-1);
        });
        lines.clear();
        for (const QLabel* label : pane.findChildren<QLabel*>())
            lines << label->text();
        QCOMPARE(lines.count("never"), 3);
        QVERIFY(lines.contains("yesterday"));
        QVERIFY(!test::screenshot(pane, "settings-rovivo", QSize(700, 0)).isNull());
    }

    // Typing loads the inventory once, under the names as they stand after the last keystroke.
    void githubFieldsSaveAndLoadOnceAfterTyping()
    {
        test::FakeGh gh;
        gh.answerPrefix({"api", "graphql"}, "");
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.attach<LifecycleStore>();
        GitHubPane pane(store, 300);
        QLineEdit* user = named<QLineEdit>(pane, "Username");
        QLineEdit* orgs = named<QLineEdit>(pane, "Organizations");
        QTest::keyClicks(user, " ada ");
        QTest::keyClicks(orgs, " acme , ,Tools,ACME");
        QCOMPARE(WibbeltConfig::load().githubUsername, QStringLiteral(" ada "));
        QCOMPARE(WibbeltConfig::load().githubOrgs, QStringList({"acme", "Tools"}));
        QCOMPARE(orgs->text(), QStringLiteral(" acme , ,Tools,ACME")); // what is typed stays while it means the list
        QTRY_COMPARE(gh.callsStartingWith({"api", "graphql"}).size(), 3); // one load: ada, acme, Tools
        const QStringList owners = {"ada", "acme", "Tools"};
        for (qsizetype i = 0; i < owners.size(); ++i)
            QCOMPARE(gh.callsStartingWith({"api", "graphql"}).at(i), GitHubInventory::listingArguments(owners[i]));
        QTRY_VERIFY(!store.slice<LifecycleStore>().state().inventoryLoading);
        QTest::qWait(150);
        QCOMPARE(gh.callsStartingWith({"api", "graphql"}).size(), 3);

        QStringList texts;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("Not loaded yet"));
        QVERIFY(!named<QPushButton>(pane, "Show in Project List")->isVisibleTo(&pane));

        // A change made elsewhere replaces the field.
        store.changeConfig([](WibbeltConfig& config) { config.githubOrgs = {"zeta"}; });
        QCOMPARE(orgs->text(), QStringLiteral("zeta"));
        QVERIFY(!test::screenshot(pane, "settings-github", QSize(700, 0)).isNull());
    }

    void loadNowFollowsTheLoad()
    {
        test::FakeGh gh;
        const QByteArray repo =
            QJsonDocument(QJsonObject{{"name", "tool"},
                                      {"nameWithOwner", "ada/tool"},
                                      {"url", "https://github.com/ada/tool"},
                                      {"isFork", false},
                                      {"pullRequests", QJsonObject{{"totalCount", 0}, {"nodes", QJsonArray{}}}},
                                      {"issues", QJsonObject{{"totalCount", 0}, {"nodes", QJsonArray{}}}}})
                .toJson(QJsonDocument::Compact);
        gh.addRule({{"prefix", QJsonArray{"api", "graphql"}}, {"sleep", 0.5}, {"stdout", QString::fromUtf8(repo)}});
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.changeConfig([](WibbeltConfig& config) { config.githubUsername = "ada"; });
        store.attach<LifecycleStore>();
        GitHubPane pane(store);
        QPushButton* load = named<QPushButton>(pane, "Load Now");
        QPushButton* show = named<QPushButton>(pane, "Show in Project List");
        load->click();
        QVERIFY(!load->isVisibleTo(&pane)); // only the progress shows while it loads
        QVERIFY(!load->isEnabled());
        QVERIFY(pane.findChild<BusyMark*>()->isVisibleTo(&pane));
        QTRY_VERIFY_WITH_TIMEOUT(load->isVisibleTo(&pane), 10000);
        QVERIFY(load->isEnabled());
        QVERIFY(show->isVisibleTo(&pane));
        QStringList texts;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(std::any_of(texts.begin(), texts.end(),
                             [](const QString& t) { return t.startsWith("1 repos · 1 of them not on this "); }),
                 qPrintable(texts.join(" | ")));
        // Both buttons side by side still fit the smallest window.
        QVERIFY2(pane.minimumSizeHint().width() <= narrowestColumn,
                 qPrintable(QString::number(pane.minimumSizeHint().width())));
    }

    void notYetPaneSaysSo()
    {
        NotYetPane pane(SettingsSection::Mail);
        QStringList texts;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains("Mail"));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains("not there yet"); }));
    }
};

TAVRIN_TEST(SettingsViewsTest)

#include "SettingsViewsTest.moc"
