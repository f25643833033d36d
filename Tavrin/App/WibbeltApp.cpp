#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/App/AppLog.h"
#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Beta/QuillonKitService.h"

#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/TextSizeWatcher.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MenuBar/Views/StoreMood.h"
#include "Tavrin/MenuBar/Views/TrayPanel.h"
#include "Tavrin/Platform/SingleInstance.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>

namespace tavrin {

namespace {

// The mascot in the tray is drawn at this height.
constexpr int mascotPoints = 18;

// The main window's features, assembled once for the shared store, which outlives them all.
const MainRegistry& mainRegistry(WibbeltStore& store, QuillonKitService& kit)
{
    static const MainRegistry* registry = [&store, &kit] {
        auto* assembled = new MainRegistry(store);
        registerMainFeatures(*assembled, kit);
        return assembled;
    }();
    return *registry;
}

} // namespace

// The process has one kit service, as it has one crash capture and one settings domain for the
// kit: it is reached here alone, and everything else of the application is handed it.
WibbeltApp::WibbeltApp() : m_kitService(QuillonKitService::shared())
{
    // A second launch ends here, before anything of the application is built.
    SingleInstance::enforce();
    buildStore();

    // Windows follow the interface text size as the settings change it.
    new TextSizeWatcher(this);
    m_panel = std::make_unique<TrayPanel>(*m_store, &mainRegistry(*m_store, kitService()));
    Typography::apply(m_panel.get(), TextSize::storedScale());
    connect(m_panel.get(), &TrayPanel::openMainWindowRequested, this, &WibbeltApp::showMainWindow);
    connect(m_panel.get(), &TrayPanel::quitRequested, qApp, &QApplication::quit);
    showTrayIcon();
    followMood();
}

WibbeltApp::~WibbeltApp()
{
    MainWindow::release();
}

// The store is built and its start-up begun here, after the single-instance check and before
// the tray icon shows; the start-up goes on in the background.
void WibbeltApp::buildStore()
{
    m_store = &WibbeltStore::shared();
    // The features attach their slices as they register.
    const MainRegistry& registry = mainRegistry(*m_store, kitService());
    // Each showing of the window starts the checks the features registered.
    registry.steps().connectRefresh(m_store->attachOnce<MainWindowStore>());
    MainWindow::use(registry);
    MainWindow::setOnShow([store = m_store] { store->slice<MainWindowStore>().refreshMainWindow(); });
    startStore(); // runs on; storeStarted() tells when it has ended
}

QCoro::Task<> WibbeltApp::startStore()
{
    QPointer self(this);
    QCoro::Task<> start = m_store->start();
    co_await start;
    if (!self)
        co_return;
    m_storeStarted = true;
    MainWindow::registry().steps().runStart();
    WibbeltLogger::write(lcApp(), QtInfoMsg,
                         QStringLiteral("Store ready: %1 projects").arg(m_store->state().cachedFolders.size()));
    Q_EMIT storeStarted();
}

// The mascot's mood reads the projects, the configuration and the steering rows.
void WibbeltApp::followMood()
{
    connect(m_store, &WibbeltStore::changed, m_trayIcon, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Projects | StoreAspect::Config))
            showMood();
    });
    watchSteering(*m_store, m_trayIcon, [this] { showMood(); });
}

void WibbeltApp::showMood()
{
    const MascotMood mood = mascotMood::ofStore(*m_store);
    if (mood == m_shownMood)
        return;
    m_shownMood = mood;
    m_trayIcon->setIcon(Mascot::icon(mood, mascotPoints));
}

void WibbeltApp::showTrayIcon()
{
    m_shownMood = mascotMood::ofStore(*m_store);
    m_trayIcon = new QSystemTrayIcon(Mascot::icon(m_shownMood, mascotPoints), this);
    m_trayIcon->setToolTip(QStringLiteral("Tavrin"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    m_trayIcon->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCWarning(lcApp).noquote() << QStringLiteral(
            "No system tray on this desktop: the panel opens as a window instead");
        m_panel->showAsWindow();
    }
}

void WibbeltApp::togglePanel()
{
    // A click on the icon first takes the focus from an open panel, which then hides itself:
    // that click closes the panel rather than opening it again.
    if (m_panel->isVisible() || m_panel->hiddenJustNow())
        m_panel->hide();
    else
        m_panel->showAt(m_trayIcon->geometry());
}

void WibbeltApp::setStatus(const QString& status)
{
    m_store->reportStatus(lcApp(), status);
}

void WibbeltApp::showMainWindow()
{
    m_panel->dismiss();
    MainWindow::show();
    qCInfo(lcApp).noquote() << QStringLiteral("Brought Tavrin forward");
}

void WibbeltApp::toggleMainWindow()
{
    m_panel->dismiss();
    MainWindow::toggleFromShortcut();
    qCInfo(lcApp).noquote() << QStringLiteral("Main window toggled by the shortcut");
}

void WibbeltApp::showFirstRun()
{
    qCInfo(lcApp).noquote() << QStringLiteral("First run: no watch folder yet, asking for one");
    m_panel->dismiss();
    MainWindow::show(MainList::Heute, std::nullopt);
}

} // namespace tavrin
