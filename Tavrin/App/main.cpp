// The tray application's entry.

#include "Tavrin/App/AppDelegate.h"
#include "Tavrin/App/DisplayCheck.h"
#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/MenuBar/IntentCommand.h"
#include "Tavrin/Platform/QuitSignals.h"
#include "common/GraphicsDrivers.h"
#include "common/Locations.h"
#include "common/OwnFolders.h"
#include "common/RunOnIoPool.h"
#include "common/TlsKeyLog.h"
#include "common/WalkMemory.h"
#include "common/WibbeltLogger.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace tavrin;
    // Before any thread starts (common/TlsKeyLog).
    dropTlsKeyLogVariable();
#if defined(TAVRIN_RELEASE_BUILD)
    locations::setBundleIdentifier(locations::releaseBundleIdentifier());
#elif defined(TAVRIN_TEST_BUNDLE)
    // The test bundle, in which the automation bridge's destructive actions run.
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".rovivotest"));
#else
    locations::setBundleIdentifier(locations::developmentBundleIdentifier());
#endif
    // A question on the command line goes to the running instance; it needs no display.
    if (const std::optional<int> answered = IntentCommand::run(argc, argv))
        return *answered;
    if (const auto missing = DisplayCheck::missingDisplay()) {
        std::fprintf(stderr, "%s\n", missing->toUtf8().constData());
        return 1;
    }
    QApplication application(argc, argv);
    graphicsDrivers::keepLoadedUnderSanitizers();
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));
    // Closing every window leaves the application in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    WibbeltLogger::installAsQtHandler();
    ownFolders::keepAllOwnersOnly();
    // A logout, a shutdown, Ctrl+C in a terminal: the program quits as Ctrl+Q quits it.
    const QuitSignals quitSignals([](int) { QCoreApplication::quit(); });
    // The background walks of the disk take unchanged folders from what the last ones found.
    WalkMemory::keepIn(locations::cacheDir() + u'/'
                       + locations::supportFileName(QStringLiteral("folder-listings"), QStringLiteral(".bin")));

    int status = 0;
    {
        WibbeltApp app;
        AppDelegate delegate(app);
        QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
        QObject::connect(&application, &QApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
        status = QApplication::exec();
    }
    // The store's slices have stopped their jobs; one still blocking must not outlive the statics.
    return endAfterIoPool(status, 3000);
}
