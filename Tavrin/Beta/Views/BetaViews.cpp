/*
 * Wires the beta testing into the main window: the feedback window, the inbox tool, the settings
 * block, the navigation routes, the snapshot keys, the screen tracking and the tester overlay.
 * Most of this is handed over as callbacks that run later and hold the store, the service and the
 * settings panes by reference, so these have to outlive the registrations. The tracking and the
 * overlay both hang on the store's Navigation changes, and each shares a small piece of state
 * between its callbacks to avoid doing the same thing twice.
 */
#include "Tavrin/Beta/Views/BetaViews.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Overlay/QVNFeedbackOverlay.h"
#include "Tavrin/Beta/BetaLog.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Beta/Views/AnnotationSheet.h"
#include "Tavrin/Beta/Views/BetaTestingBlock.h"
#include "Tavrin/Beta/Views/BugReportWindow.h"
#include "Tavrin/Beta/Views/TesterInboxView.h"
#include "Tavrin/MainWindow/ScreenName.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoreApplication>

namespace tavrin {

namespace {

// Fixed keys for the snapshot, independent of the wording the user sees. The switch has no
// default, so a compiler that warns about unhandled enum values can point at a kind added later;
// the empty string answers a value outside the cases.
QString statusKey(const SubmitStatus& status)
{
    switch (status.kind) {
    case SubmitStatus::Kind::editing:
        return QStringLiteral("editing");
    case SubmitStatus::Kind::sending:
        return QStringLiteral("sending");
    case SubmitStatus::Kind::saved:
        return QStringLiteral("saved");
    case SubmitStatus::Kind::sent:
        return QStringLiteral("sent");
    case SubmitStatus::Kind::sentWithoutScreenshot:
        return QStringLiteral("sentWithoutScreenshot");
    case SubmitStatus::Kind::queued:
        return QStringLiteral("queued");
    case SubmitStatus::Kind::failed:
        return QStringLiteral("failed");
    case SubmitStatus::Kind::refused:
        return QStringLiteral("refused");
    case SubmitStatus::Kind::notSent:
        return QStringLiteral("notSent");
    }
    return {};
}

// Reads everything at the moment of the snapshot. A visible view that is sending gives "open" and
// "sending"; without a view the keys are "closed" and "-". A view that exists but is hidden counts
// as closed and still reports its status.
void writeKeys(QMap<QString, QString>& snapshot, QuillonKitService& service)
{
    snapshot.insert(QStringLiteral("beta.kit"), service.hasKit() ? QStringLiteral("true") : QStringLiteral("false"));
    snapshot.insert(QStringLiteral("beta.access"),
                    service.context().access().access() == quillon::QVNAccess::ready ? QStringLiteral("ready")
                                                                                     : QStringLiteral("hidden"));
    const BugReportView* view = BugReportWindow::view();
    snapshot.insert(QStringLiteral("beta.feedback"),
                    view && view->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    snapshot.insert(QStringLiteral("beta.feedback.status"), view ? statusKey(view->status()) : QStringLiteral("-"));
}

// Used for the tracking and for the bug report alike, so both name a screen the same way.
QString currentScreen(const WibbeltStore& store, const SettingsPaneRegistry& panes)
{
    const StoreState& state = store.state();
    return screenName::of(state.mainSelection, state.mainList, state.mainTab, panes.sections());
}

// Each new screen of the main window, once, to the running kit; and the screen the user is on
// when a kit starts, which no navigation has told it yet.
void tellScreens(WibbeltStore& store, const SettingsPaneRegistry& panes, QuillonKitService& service)
{
    // Shared by the two connections below, which both live on after this function returns: the
    // last screen name handed on.
    auto last = std::make_shared<QString>();
    // The store is also the context object, so the connection ends with it.
    QObject::connect(&store, &WibbeltStore::changed, &store,
                     [&store, &panes, last, kits = service.context().kitSource()](StoreAspects aspects) {
                         // Most of the work is skipped here for changes that cannot move the user
                         // to another screen.
                         if (!aspects.testFlag(StoreAspect::Navigation))
                             return;
                         // Navigation can change without the name changing. Going from one screen
                         // to a second and then navigating within the second hands on the second
                         // name once.
                         const QString name = currentScreen(store, panes);
                         if (name == *last)
                             return;
                         *last = name;
                         quillon::QuillonKit::trackScreen(kits, name);
                     });
    // Sends without comparing against the last name: navigation before the start has already
    // filled it in, and a comparison would then swallow the screen the user is on. Storing the
    // name here keeps the next change from repeating it.
    QObject::connect(&service, &QuillonKitService::startEnded, &store, [&store, &panes, &service, last] {
        // A start can also end without a kit, and then there is nobody to tell.
        if (!service.hasKit())
            return;
        *last = currentScreen(store, panes);
        quillon::QuillonKit::trackScreen(service.context().kitSource(), *last);
    });
}

// The tester overlay over the main window, once the window is there, for the developer's switch
// or the tester's own: bottom right, clear of the toolbar and the status line, in English, with
// the compensation and the dashboard. Answers the attaching, for the tester's switch to call.
std::function<void()> overlayTheMainWindow(WibbeltStore& store, QuillonKitService& service)
{
    // The shared pointer lets all copies of attach agree on which window has its overlay. The
    // QPointer inside turns null when that window is destroyed, so a new window gets an overlay of
    // its own.
    auto attached = std::make_shared<QPointer<QWidget>>();
    const auto attach = [attached, &service] {
        QWidget* window = MainWindow::window();
        if (!window || *attached == window)
            return;
        // Read at each try, so a switch turned on later counts. This has to come before the window
        // is noted as attached; otherwise a window passed over with both switches off would never
        // get its overlay.
        const BetaSettings settings = BetaSettings::read(service.settings());
        if (!settings.developerLiveLink && !settings.testerOverlay)
            return;
        *attached = window;
        quillon::OverlayOptions options;
        options.language = quillon::QVNLanguage::en;
        options.horizontal = quillon::overlayGeometry::Horizontal::trailing;
        options.vertical = quillon::overlayGeometry::Vertical::bottom;
        options.insets = {100, 16, 100, 16};
        options.showCompensation = true;
        options.enableTesterDashboard = true;
        quillon::QVNFeedbackOverlay::attach(*window, service.context(), options);
    };
    // The window may not exist yet when this is set up, so each navigation is another chance to
    // find it. Once it is attached, the call returns early.
    QObject::connect(&store, &WibbeltStore::changed, &store, [attach](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            attach();
    });
    return attach;
}

} // namespace

void registerBetaViews(MainRegistry& registry, QuillonKitService& service)
{
    // The kit's own views ask the application which build this is.
    QCoreApplication::instance()->setProperty("QVNChannel",
                                              quillon::channel::toString(QuillonKitService::buildChannel()));
    WibbeltStore& store = registry.store();
    // The parts leave onClose out, because each window puts in its own when it opens.
    BugReportView::Parts parts;
    parts.openAddress = [&store](const QUrl& address) { store.desktop().openAddress(address); };
    // Read once at registration, unlike the current screen below, which is asked for at each
    // report.
    parts.issuesAddress = BetaSettings::read(service.settings()).issuesAddress;
    parts.currentScreen = [&store, &panes = registry.settingsPanes()] { return currentScreen(store, panes); };
    // Goes to the store rather than to the feedback window, which closes shortly after a report
    // has been delivered or queued.
    parts.told = [&store](const QString& text) { store.reportSuccess(lcBeta(), text); };
    parts.marker = [](QWidget* host, QByteArray png, std::function<void(QByteArray)> done) {
        annotationSheet::present(host, std::move(png), std::move(done));
    };
    BugReportWindow::install(service, std::move(parts));
    // Answers at once, while show() may still be taking the screenshot that comes before the
    // window. The result says that the window was asked for, not that it is visible already.
    registry.bridge().addNavigation(QStringLiteral("feedback"), [](const QMap<QString, QString>&) {
        BugReportWindow::show();
        return NavigationResult{true, QStringLiteral("opened feedback window")};
    });
    registry.tools().add(MainTool::Inbox,
                         {.symbol = QStringLiteral("tray"),
                          .tip = QStringLiteral("Your reports, notices and testing as a beta tester"),
                          .page = [&service]() -> QWidget* { return new TesterInboxView(service); }});
    registry.bridge().addNavigation(QStringLiteral("inbox"), [](const QMap<QString, QString>&) {
        MainWindow::showTool(MainTool::Inbox);
        return NavigationResult{true, QStringLiteral("opened tester inbox")};
    });
    // overlayTheMainWindow() runs while this entry is being built, not when the settings page is
    // opened. The overlay therefore follows the store from registration on, even if the user never
    // visits the settings.
    registry.sections().add(CompositePage::GeneralSettings,
                            {0, [&service, attach = overlayTheMainWindow(store, service)](const QString&) -> QWidget* {
                                 return new BetaTestingBlock(
                                     service, [] { BugReportWindow::show(); },
                                     [attach](bool on) {
                                         // Only turning the switch on acts at once. Turning it off
                                         // leaves an attached overlay in place; the stored setting
                                         // counts at the next attaching.
                                         if (on)
                                             attach();
                                     });
                             }});
    registry.bridge().addSnapshotKeys(
        [&service](QMap<QString, QString>& snapshot, const QDateTime&) { writeKeys(snapshot, service); });
    tellScreens(store, registry.settingsPanes(), service);
}

} // namespace tavrin
