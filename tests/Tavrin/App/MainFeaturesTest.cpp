#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Analyses/AnalysisBridge.h"
#include "Tavrin/Analyses/PromptBridge.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltNavigationProvider.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageFold.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Doorman/DoormanBridge.h"
#include "Tavrin/Goals/GoalBridge.h"
#include "Tavrin/Goals/TodoBridge.h"
#include "Tavrin/Leftovers/LeftoversBridge.h"
#include "Tavrin/Lifecycle/LifecycleBridge.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Orchestrator/OrchestratorBridge.h"
#include "Tavrin/Projects/CostBridge.h"
#include "Tavrin/Projects/ProjectTableBridge.h"
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Settings/ToolCheckBridge.h"
#include "Tavrin/Steering/FocusBridge.h"
#include "Tavrin/Steering/SteeringBridge.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageBridge.h"
#include "common/Defaults.h"
#include "tests/Tavrin/App/AssembledFeatures.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace tavrin;

namespace {

// The page's parts top to bottom, a fold with its name: "TwinSection", "PageFold:projectVault".
QStringList pageParts(const QWidget& page)
{
    QStringList parts;
    for (int at = 0; at < page.layout()->count(); ++at) {
        const QWidget* part = page.layout()->itemAt(at)->widget();
        if (!part)
            continue;
        QString name = QString::fromLatin1(part->metaObject()->className()).remove(u"tavrin::"_qs);
        if (qobject_cast<const PageFold*>(part))
            name += u':' + part->objectName();
        parts << name;
    }
    return parts;
}

QStringList settingsColumn(const RowListModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row).data(role).toString();
    return values;
}

} // namespace

// The main window as the application assembles it from its features.
class MainFeaturesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A tile, a row of one group or the fixed Settings row: each list stands in one place.
    void everyListHasOnePlace()
    {
        test::AssembledFeatures assembled;
        QList<MainList> placed(sidebarGroups::tiles().begin(), sidebarGroups::tiles().end());
        for (const auto& [list, section] : assembled.registry->lists().sidebarSections())
            placed << list;
        placed << MainList::Einstellungen;
        for (MainList list : mainLists::all())
            QVERIFY2(placed.count(list) == 1, qPrintable(mainLists::rawValue(list)));

        std::vector<QString> groups;
        for (const SidebarGroup& group :
             sidebarGroups::visible(true, assembled.registry->lists().sidebarSections(), true))
            groups.push_back(group.title);
        QCOMPARE(groups,
                 (std::vector<QString>{u"Today"_qs, u"Steering"_qs, u"PARA"_qs, u"Clean Up"_qs, u"Cloud"_qs, u"Mail"_qs,
                                       u"Tools"_qs}));
    }

    // The built lists have their widgets and pages; the tools their rows, menu entries and pages.
    void theBuiltFeaturesAreThere()
    {
        test::AssembledFeatures assembled;
        const MainRegistry& registry = *assembled.registry;
        for (MainList list :
             {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden, MainList::Alle,
              MainList::Prompts, MainList::ParaProjekte, MainList::Bereiche, MainList::Ressourcen, MainList::Archiv})
            QVERIFY2(registry.lists().entry(list) && registry.lists().entry(list)->widget,
                     qPrintable(mainLists::rawValue(list)));
        QVERIFY(registry.pages().has(RouteKind::Prompt));
        QVERIFY(registry.pages().has(RouteKind::Command));
        QVERIFY(registry.pages().has(RouteKind::Area));
        QVERIFY(registry.pages().has(RouteKind::Vocabulary));
        // The Watched Folders pane's vault controls reach the callouts' vault.
        const VaultWriteBack& vault = registry.ports().vaultWriteBack();
        QVERIFY(vault.refreshAndSync && vault.summary && vault.watch);
        QStringList rows;
        QStringList menu;
        QStringList pages;
        for (const auto& [tool, entry] : registry.tools().all()) {
            if (entry->sidebarRow)
                rows << mainTools::rawValue(tool);
            if (entry->toolsMenu)
                menu << mainTools::rawValue(tool);
            if (entry->page)
                pages << mainTools::rawValue(tool);
        }
        QCOMPARE(rows, QStringList({u"chat"_qs, u"brain"_qs, u"karte"_qs}));
        QCOMPARE(menu, QStringList({u"brain"_qs, u"portfolio"_qs, u"resonanz"_qs, u"calibrate"_qs}));
        QCOMPARE(pages,
                 QStringList({u"chat"_qs, u"brain"_qs, u"karte"_qs, u"portfolio"_qs, u"resonanz"_qs, u"calibrate"_qs,
                              u"inbox"_qs, u"scan"_qs, u"web"_qs, u"hilfe"_qs, u"mirevo"_qs}));
        QCOMPARE(registry.tools().toolbarActions().size(), size_t(1));
        QCOMPARE(registry.tools().toolbarActions().front().title, u"End of Day"_qs);
    }

    // The usage pages draw at the store's moment, which a test may move far from the machine's.
    void theUsagePagesReadTheStoresClock()
    {
        test::AssembledFeatures assembled;
        const QDateTime moved = QDateTime::currentDateTimeUtc().addDays(200);
        assembled.store.setClock([moved] { return moved; });
        const auto removeFile = qScopeGuard([] { QFile::remove(ClaudeUsage::limitsFilePath()); });
        test::writeFileAt(ClaudeUsage::limitsFilePath(),
                          test::claudeLimitsFile(
                              {{ClaudeUsage::Window::fiveHour, 42, moved.addSecs(3 * 3600), moved.addSecs(-300)}}));
        const std::unique_ptr<QWidget> page(assembled.registry->pages().make(RouteKind::ClaudeLimits, {}));
        QVERIFY(page);
        const auto when = [&page] {
            const auto* label = page->findChild<KitLabel*>(u"when"_qs);
            return label ? label->text() : QString();
        };
        QTRY_COMPARE(when(), u"reported 5 minutes ago"_qs);
    }

    // The project page gathers what the features add, each where it stands on screen: the
    // look-alike, the goals, the unsaved work, what runs and the Cloudflare block between the
    // work line and the costs; the vault and the callouts between the next steps and the sharpening rounds. A
    // project without a steering row gets none.
    void theProjectPageGathersTheFeaturesSections()
    {
        test::AssembledFeatures assembled;
        FolderCache row;
        row.id = QUuid::createUuid();
        row.displayName = u"Harbor"_qs;
        row.path = QDir::home().filePath(u"dev/Harbor"_qs);
        assembled.store.setCachedFolders({row});
        std::unique_ptr<QWidget> page(assembled.registry->pages().make(RouteKind::Project, row.id.toString()));
        QVERIFY(qobject_cast<ProjectPage*>(page.get()));
        // The line of what happens around the project and the work line come first.
        QCOMPARE(pageParts(*page),
                 (QStringList{u"KitLabel"_qs, u"QWidget"_qs, u"TwinSection"_qs, u"ProjectGoalSection"_qs,
                              u"AttachmentsSection"_qs, u"UnsavedSection"_qs, u"RunningSection"_qs,
                              u"CloudflareProjectLine"_qs, u"CostSection"_qs, u"PickUpSection"_qs, u"PageFold:"_qs,
                              u"PageFold:projectVault"_qs, u"PageFold:projectCallouts"_qs, u"PageFold:"_qs}));
        QVERIFY(assembled.registry->sections().make(CompositePage::Project, QUuid::createUuid().toString()).empty());
    }

    // A due daily maintenance run starts the Cloudflare refresh, without a forced scan and
    // without waiting for it.
    void theDailyRunRefreshesCloudflare()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        QuillonKitService kit(Defaults(u"main-features-test"_qs));
        registerMainFeatures(registry, kit);
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        auto* maintenance = fixture.store().findSlice<MaintenanceStore>();
        auto* cloudflare = fixture.store().findSlice<CloudflareStore>();
        QVERIFY(maintenance && cloudflare);
        maintenance->setLimitGate([] { return true; }); // no triage: only the cheap facts
        cloudflare->setPlaces([] { return CloudflareHelper::Places{}; }); // no helper: the scan ends at once
        int scansStarted = 0;
        QObject::connect(cloudflare, &CloudflareStore::scanChanged, cloudflare, [&] {
            if (cloudflare->scanning())
                ++scansStarted;
        });
        fixture.await(maintenance->runDailyMaintenance());
        QCOMPARE(scansStarted, 1);
        QVERIFY(fixture.store().state().config.maintenance.lastDailyRun.has_value());
    }

    // Every action the bridge advertises is one the assembled application handles.
    void everyAdvertisedActionIsHandled()
    {
        test::AssembledFeatures assembled;
        const WibbeltActionProvider provider(assembled.store, assembled.registry.get());
        const QMap<QString, ActionClass> handled = provider.actionClasses();
        for (const QString& name : provider.availableActions())
            QVERIFY2(handled.contains(name), qPrintable(name));
    }

    // Each feature's part of the automation bridge is in the assembly as the feature declares
    // it: every action with its class, handled by the bridge, and every snapshot key with the
    // value the feature writes.
    void everyFeatureBridgeIsAssembled_data()
    {
        QTest::addColumn<int>("feature");
        const QStringList names{u"analyses"_qs,      u"prompts"_qs,   u"doorman"_qs,      u"goals"_qs,
                                u"to-dos"_qs,        u"lifecycle"_qs, u"orchestrator"_qs, u"costs"_qs,
                                u"tool check"_qs,    u"focus"_qs,     u"steering"_qs,     u"usage"_qs,
                                u"project table"_qs, u"leftovers"_qs};
        for (int index = 0; index < names.size(); ++index)
            QTest::newRow(qPrintable(names[index])) << index;
    }
    void everyFeatureBridgeIsAssembled()
    {
        QFETCH(int, feature);
        const BridgeFeature* const features[] = {
            &analysisBridge,  &promptBridge,       &doormanBridge,      &goalBridge,      &todoBridge,
            &lifecycleBridge, &orchestratorBridge, &costBridge,         &toolCheckBridge, &focusBridge,
            &steeringBridge,  &usageBridge,        &projectTableBridge, &leftoversBridge};
        const BridgeFeature& bridge = *features[feature];
        test::AssembledFeatures assembled;
        const WibbeltActionProvider provider(assembled.store, assembled.registry.get());
        const QMap<QString, ActionClass> advertised = provider.actionClasses();
        QVERIFY(bridge.actions || bridge.writeKeys);
        if (bridge.actions) {
            const std::map<QString, BridgeAction> actions = bridge.actions(assembled.store);
            QVERIFY(!actions.empty());
            for (const auto& [name, action] : actions) {
                QVERIFY2(advertised.contains(name), qPrintable(name));
                QCOMPARE(advertised.value(name), action.actionClass);
            }
        }
        if (!bridge.writeKeys)
            return;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QMap<QString, QString> own;
        bridge.writeKeys(own, assembled.store, now);
        QMap<QString, QString> snapshot;
        for (const auto& reader : assembled.registry->bridge().snapshotReaders())
            reader(snapshot, now);
        for (auto key = own.cbegin(); key != own.cend(); ++key) {
            QVERIFY2(snapshot.contains(key.key()), qPrintable(key.key()));
            QCOMPARE(snapshot.value(key.key()), key.value());
        }
    }

    // The places of the features that the bridge's navigation reaches are the features' own,
    // each registered once; the bridge advertises its fixed list, which leaves activity, goals,
    // calibration, brain and dashboard out (the flow tests follow them on the real program).
    void everyFeaturePlaceIsAssembled()
    {
        test::AssembledFeatures assembled;
        const QStringList places{u"activity"_qs,  u"brain"_qs,           u"calibration"_qs, u"chat"_qs,
                                 u"dashboard"_qs, u"feedback"_qs,        u"goals"_qs,       u"inbox"_qs,
                                 u"mission"_qs,   u"resonanzCluster"_qs, u"resonanzen"_qs};
        QStringList registered;
        for (const auto& [route, navigation] : assembled.registry->bridge().navigations())
            registered << route;
        QCOMPARE(registered, places);
        const QStringList advertised =
            WibbeltNavigationProvider(assembled.store, assembled.registry.get()).availableRoutes();
        for (const QString& route : places) {
            const bool hidden =
                QStringList{u"activity"_qs, u"goals"_qs, u"calibration"_qs, u"brain"_qs, u"dashboard"_qs}.contains(
                    route);
            QCOMPARE(advertised.count(route), hidden ? 0 : 1);
        }
        QVERIFY(advertised.contains(u"main"_qs));
    }

    // Every refresh step a feature fills is one of the window's hook points.
    void theRefreshStepsAreKnownHookPoints()
    {
        test::AssembledFeatures assembled;
        QTest::failOnWarning(QRegularExpression(u"No refresh step"_qs));
        MainWindowStore window(assembled.store);
        assembled.registry->steps().connectRefresh(window);
    }
};

// The settings window as the features assemble it: each registers its own section and pane,
// and the window shows them in their order under the texts routes and the bridge name them by.
class SettingsAssemblyTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsInListOrder()
    {
        test::AssembledFeatures assembled;
        QStringList titles;
        QStringList raw;
        for (const SettingsSection& section : assembled.registry->settingsPanes().sections()) {
            titles << section.title;
            raw << section.raw;
        }
        QCOMPARE(titles,
                 QStringList({"General", "Watched Folders", "AI Provider", "GitHub", "Notifications", "Rovivo Service",
                              "Tools", "Mail", "Phone", "TRMNL", "N3"}));
        QCOMPARE(raw,
                 QStringList({"Allgemein", "Überwachte Folder", "KI-Provider", "GitHub", "Benachrichtigungen",
                              "Rovivo-Dienst", "Tools", "Mail", "Phone", "TRMNL", "N3"}));
    }

    void listShowsTheSectionsAndSelectsGeneral()
    {
        test::AssembledFeatures assembled;
        WibbeltStore& store = assembled.store;
        store.set(&StoreState::mainList, MainList::Einstellungen);
        std::unique_ptr<QWidget> widget(assembled.registry->lists().makeWidget(MainList::Einstellungen));
        auto* list = qobject_cast<RowListView*>(widget.get());
        QVERIFY(list);
        QCOMPARE(settingsColumn(list->rows(), Qt::DisplayRole),
                 QStringList({"General", "Watched Folders", "AI Provider", "GitHub", "Notifications", "Rovivo Service",
                              "Tools", "Mail", "Phone", "TRMNL", "N3"}));
        QCOMPARE(assembled.registry->lists().rowCount(MainList::Einstellungen, QDateTime::currentDateTimeUtc()), 11);
        QCOMPARE(store.state().mainSelection, std::optional<QString>("settings:Allgemein"));
        QCOMPARE(settingsColumn(list->rows(), RowListModel::RouteRole).at(1),
                 QStringLiteral("settings:Überwachte Folder"));

        // Subtitles follow the configuration.
        const int rovivo = 5;
        QCOMPARE(settingsColumn(list->rows(), RowListModel::SubtitleRole).at(rovivo),
                 QStringLiteral("Daily, weekly, monthly, quarterly"));
        store.changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = false; });
        QCOMPARE(settingsColumn(list->rows(), RowListModel::SubtitleRole).at(rovivo), QStringLiteral("Off"));
        store.changeConfig([](WibbeltConfig& config) { config.aiProvider = "openai"; });
        QCOMPARE(settingsColumn(list->rows(), RowListModel::SubtitleRole).at(2), QStringLiteral("your AI endpoint"));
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
        QTest::newRow("trailing blank") << "Allgemein "
                                        << "";
        QTest::newRow("provider") << "KI-Provider"
                                  << "tavrin::ProviderPane";
        QTest::newRow("title is no raw value") << "AI Provider"
                                               << "";
        QTest::newRow("github") << "GitHub"
                                << "tavrin::GitHubPane";
        QTest::newRow("notifications") << "Benachrichtigungen"
                                       << "tavrin::NotificationsPane";
        QTest::newRow("rovivo") << "Rovivo-Dienst"
                                << "tavrin::RovivoPane";
        QTest::newRow("tools") << "Tools"
                               << "tavrin::ToolsPane";
        QTest::newRow("mail") << "Mail"
                              << "tavrin::MailSettingsPane";
        QTest::newRow("display") << "TRMNL"
                                 << "tavrin::TrmnlSettingsPane";
        QTest::newRow("keypad") << "N3"
                                << "tavrin::N3SettingsPane";
        QTest::newRow("folders") << "Überwachte Folder"
                                 << "tavrin::FoldersPane";
        QTest::newRow("folders spelt Ue") << "Ueberwachte Folder"
                                          << "";
        QTest::newRow("folders without blank") << "ÜberwachteFolder"
                                               << "";
    }
    void routesPickTheirPane()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, pane);
        test::AssembledFeatures assembled;
        std::unique_ptr<QWidget> page(assembled.registry->pages().make(RouteKind::Settings, parameter));
        QCOMPARE(page ? QString::fromUtf8(page->metaObject()->className()) : QString(), pane);
    }
};

TAVRIN_TEST(MainFeaturesTest)
TAVRIN_TEST(SettingsAssemblyTest)
#include "MainFeaturesTest.moc"
