#include "Tavrin/App/AppDelegate.h"
#include "Tavrin/App/AppLiveState.h"
#include "Tavrin/App/AppLog.h"

#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Beta/Views/BetaLiveLink.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MenuBar/NotificationManager.h"
#include "Tavrin/MenuBar/Views/NoticeRouter.h"
#include "Tavrin/MenuBar/Views/TrayPanel.h"
#include "Tavrin/Platform/FreedesktopNotifications.h"
#include "Tavrin/Platform/LaunchSwitch.h"
#include "Tavrin/Platform/SingleInstance.h"
#include "Tavrin/Settings/AppHotKeyCenter.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Defaults.h"
#include "common/QuitStop.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace tavrin {

namespace {

// `link`: the settings are a link that leads to no file of the user's, which nothing copies.
QString unreadableSettingsText(const QString& path, const QString& problem, const std::optional<QString>& copy,
                               bool link)
{
    return QStringLiteral("Your settings in %1 could not be read (%2). ").arg(path, problem)
        + (copy       ? QStringLiteral("A copy of the file is kept at %1. ").arg(*copy)
               : link ? QStringLiteral("The link stays as it is. ")
                      : QStringLiteral("No copy of the file could be kept. "))
        + QStringLiteral("Tavrin writes nothing over it until you choose: fix the file and start Tavrin again, or "
                         "start with fresh settings.");
}

} // namespace

AppDelegate::AppDelegate(WibbeltApp& app, QObject* parent) : QObject(parent), m_app(app)
{
}

AppDelegate::~AppDelegate() = default;

// The launch sequence, strictly in this order. Steps whose feature is not built yet are
// named where they go, so that each feature plugs in at its place.
void AppDelegate::applicationDidFinishLaunching()
{
    // Every notification passes the manager, which keeps the ids it posted and routes the
    // answers of those with click data; the rest go back to the feature that posted them.
    auto* manager = new NotificationManager(*new FreedesktopNotifications(QStringLiteral("Tavrin"), this), this);
    manager->setRouter(noticeRouter(m_app.store()));
    m_notifications = manager;
    // The features' notices, nudges and reminders post through it; the features take the
    // desktop's services they hold at the same time (the capture shortcut).
    m_launched = MainWindow::registry().steps().runLaunch(*m_notifications);

    SingleInstance::listenForReopen(this, [this] { m_app.showMainWindow(); });
    // Read here until the store holds the configuration.
    const WibbeltConfig config = WibbeltConfig::load();
    applyOpenAppHotKey(config);
    // The display push started among the launch steps above (its feature's); the keypad bridge
    // starts here once the store holds it; then the daily check, and the prompt library once it
    // is built.
    m_app.store().dailyCheck().schedule();

    // Settings that cannot be read are no first run: the folders are in the file, unread.
    // First run: without any watch folder (a disabled one counts) the main window opens on
    // Decide Today, which invites the user to pick one.
    if (const auto problem = Defaults::standard().readProblem())
        askAboutUnreadableSettings(*problem);
    else if (config.watchedFolders.empty())
        m_app.showFirstRun();

    // The resonance cache follows here; then the beta kit and its live state, with the
    // developer's switch ("developerLiveLink"), and the automation bridge (WIBBELT_BRIDGE).
    startBetaKit();
    if (LaunchSwitch::isOn("WIBBELT_BRIDGE"))
        startAutomationBridge();
    if (LaunchSwitch::isOn("WIBBELT_TESTDRIVE"))
        startTestDrive();
    qCInfo(lcApp).noquote() << QStringLiteral("Tavrin launched");
}

// The beta kit's testing session ends, waited for at most 2 s. The work under way ends with the
// program: agents' runs and requests stop now, so that the pool's last jobs end well within its
// grace (main.cpp) and no child outlives the program.
void AppDelegate::applicationWillTerminate()
{
    // A start from now on waits for this process's end and runs, instead of asking it to come forward.
    SingleInstance::release();
    stopBetaKit();
    quitStop::request();
}

void AppDelegate::startBetaKit()
{
    if (!BetaSettings::read(Defaults::standard()).developerLiveLink) {
        m_app.kitService().resumeForTester();
        return;
    }
    WibbeltStore& store = m_app.store();
    startLiveLink(m_app.kitService(), [&store] { return QJsonValue(appLiveState::of(store)); });
}

void AppDelegate::stopBetaKit()
{
    QuillonKitService& service = m_app.kitService();
    // A kit still starting is stopped too: left alone, its exchanges and pauses would run on and
    // keep it past the kit's thread.
    if (!service.hasKit() && !service.isStarting())
        return;
    QEventLoop waiting;
    const auto ended = std::make_shared<bool>(false);
    // The stop may outlive this wait: it holds the flag and only a guarded pointer to the loop.
    [](QuillonKitService& kit, QPointer<QEventLoop> loop, std::shared_ptr<bool> done) -> QCoro::Task<> {
        auto stopping = kit.stop();
        co_await stopping;
        *done = true;
        if (loop)
            loop->quit();
    }(service, &waiting, ended);
    if (*ended)
        return;
    QTimer::singleShot(2000, &waiting, &QEventLoop::quit);
    waiting.exec();
}

void AppDelegate::startAutomationBridge()
{
    AutomationBridge::start(m_app.store(),
                            {[this] { m_app.panel().showAt(m_app.trayIcon().geometry()); },
                             [this]() -> QWidget* {
                                 auto* panel = new TrayPanel(m_app.store(), &MainWindow::registry());
                                 connect(panel, &TrayPanel::openMainWindowRequested, &m_app,
                                         &WibbeltApp::showMainWindow);
                                 connect(panel, &TrayPanel::quitRequested, qApp, &QApplication::quit);
                                 return panel;
                             },
                             [this] { return m_app.isStoreStarted(); }});
}

void AppDelegate::askAboutUnreadableSettings(const QString& problem)
{
    const Defaults defaults = Defaults::standard();
    // The file stays where it is until the user chooses: one the reader refuses is not copied.
    // The copy's name says when it was made on this machine: the wall clock, not the store's.
    const Result<QString> copy = files::copyAsideOnce(defaults.filePath(), files::AsideStamp::localTime,
                                                      QDateTime::currentDateTime(), files::Uncopyable::leaveInPlace,
                                                      files::Links::toOwnFile, Defaults::kind());
    const QString text = unreadableSettingsText(defaults.filePath(), problem,
                                                copy ? std::optional(*copy) : std::nullopt,
                                                files::ownLinkTarget(defaults.filePath()).has_value());
    m_app.store().reportFailure(
        lcApp(), QStringLiteral("Settings could not be read — nothing is saved until you choose"), text, QtCriticalMsg);
    MainWindow::show(MainList::Heute, std::nullopt);
    QWidget* window = MainWindow::window();
    if (!window)
        return; // nothing is written over all the same
    // Keeping the file (also Escape, or the window closed unanswered) changes nothing.
    Confirmation::ask(*window,
                      {.title = QStringLiteral("Settings Could Not Be Read"),
                       .message = text,
                       .confirm = QStringLiteral("Start with Fresh Settings"),
                       .cancel = QStringLiteral("Keep the File for Now"),
                       .other = QStringLiteral("Quit"),
                       .icon = QMessageBox::Warning},
                      [this, domain = defaults.domain()](Confirmation::Choice choice) {
                          if (choice == Confirmation::Choice::confirmed) {
                              Defaults::allowReplacing(domain);
                              qCWarning(lcApp).noquote()
                                  << QStringLiteral("Settings started afresh; the unreadable file is kept aside");
                              m_app.showFirstRun();
                          } else if (choice == Confirmation::Choice::other) {
                              QApplication::quit();
                          }
                      });
}

void AppDelegate::applyOpenAppHotKey(const WibbeltConfig& config)
{
    AppHotKeyCenter& center = AppHotKeyCenter::shared();
    connect(&center, &AppHotKeyCenter::pressed, this, [this] { m_app.toggleMainWindow(); });
    // The launch stays silent: the user asked for nothing. The settings row reports a refusal
    // when the user sets the shortcut; the log keeps this one.
    if (!center.apply(config.appHotKey, config.appHotKeyOn))
        qCInfo(lcApp).noquote()
            << QStringLiteral("Open-app shortcut %1 not registered: %2").arg(config.appHotKey.label, center.error());
}

// The test drive rates the projects at once. The store's start-up reads the configuration and
// finds the projects in the background, so the rating waits for its end. The later steps open
// the main window's table and a project page, which this build does not have yet.
void AppDelegate::startTestDrive()
{
    qCInfo(lcApp).noquote() << QStringLiteral("Test drive: rating the projects");
    whenStoreStarted([this] { m_app.store().scans().aiScan(); });
}

void AppDelegate::whenStoreStarted(std::function<void()> step)
{
    if (m_app.isStoreStarted()) {
        step();
        return;
    }
    connect(&m_app, &WibbeltApp::storeStarted, this, std::move(step), Qt::SingleShotConnection);
}

} // namespace tavrin
