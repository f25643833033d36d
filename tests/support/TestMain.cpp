// Shared main of every test executable: a fresh temporary HOME with XDG folders inside,
// then one registered test class (argv[1]) or all of them.
// An executable with widgets holds the classes of several folders; the folder's kind comes in
// TAVRIN_TEST_APPLICATION (set by CTest): "core" runs the class in a QCoreApplication, "gui"
// in a QApplication, "xvfb" in a QApplication whose windows are real X11 windows on an X
// display of the process's own. Unset, a QApplication on the platform of the environment.

#include "common/GraphicsDrivers.h"
#include "common/IoThreadPool.h"
#include "common/RemovalWalker.h"
#include "common/TlsKeyLog.h"
#include "tests/support/ChildSanitizerReports.h"
#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/LeftoverGuard.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>

#ifdef TAVRIN_TEST_GUI
#include "tests/support/XvfbDisplay.h"

#include <QApplication>
#endif

namespace {

void isolateHome(const QString& home)
{
    const QByteArray root = home.toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/.runtime");
    for (const char* sub : {"/.local/share", "/.config", "/.local/state", "/.cache", "/.runtime"})
        QDir().mkpath(home + sub);
    QFile::setPermissions(home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Nor the machine's Flatpak installation (its overrides count as app permissions).
    qputenv("FLATPAK_SYSTEM_DIR", root + "/.flatpak-system");
    // git must not read the developer's settings.
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_AUTHOR_NAME", "Test Author");
    qputenv("GIT_AUTHOR_EMAIL", "author@example.com");
    qputenv("GIT_COMMITTER_NAME", "Test Author");
    qputenv("GIT_COMMITTER_EMAIL", "author@example.com");
}

// The machine's temporary folder and its system folders (/usr, /var, /opt) are small trees of the
// test's own: a disk measurement walks both, and the machine's take as long as they are large and
// cold, which no test should wait on (nor find what other programs left in /tmp).
void isolateMachineFolders(const QString& folder)
{
    const QByteArray root = folder.toUtf8();
    qputenv("TMPDIR", root + "/tmp");
    qputenv("TAVRIN_SYSTEM_ROOT", root + "/root");
    for (const char* sub : {"/tmp", "/root/usr/lib", "/root/usr/local", "/root/var/lib", "/root/opt"})
        QDir().mkpath(folder + sub);
    // Open to every user as /tmp is: a test's unprivileged child and the web server that serves
    // as its own user make their folders there.
    ::chmod(root.constData(), 0755);
    ::chmod(QByteArray(root + "/tmp").constData(), 01777);
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts (common/TlsKeyLog): the tests' exchanges leave no key log either.
    tavrin::dropTlsKeyLogVariable();
    // Before any child: each one inherits the test's token, and no process of the test outlives it.
    tavrin::test::leftoverGuard::start();
    QTemporaryDir home(QDir::tempPath() + "/tavrin-test-home-XXXXXX");
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary HOME\n");
        return 1;
    }
    isolateHome(home.path());
    QTemporaryDir machine(QDir::tempPath() + "/tavrin-test-machine-XXXXXX");
    if (!machine.isValid()) {
        std::fprintf(stderr, "cannot create a temporary TMPDIR\n");
        return 1;
    }
    isolateMachineFolders(machine.path());
    const QString childReports = machine.path() + "/sanitizer-reports";
    tavrin::test::childSanitizerReports::collectIn(childReports);
    // Every git the program starts on its own is checked for the launcher's settings.
    const QString gitRuns = machine.path() + "/git-without-launcher";
    tavrin::test::launcherGit::standIn(home.path(), gitRuns);
#ifdef TAVRIN_TEST_GUI
    const QByteArray application = qgetenv("TAVRIN_TEST_APPLICATION");
    // The windows of an Xvfb class are real X11 windows on a display of its own, so that clicks
    // sent to the display (xdotool) reach them as a user's would.
    std::optional<tavrin::test::XvfbDisplay> display;
    if (application == "xvfb") {
        display.emplace(QSize(1600, 1000));
        if (!display->running()) {
            std::fprintf(stderr, "Xvfb did not start: run scripts/install-deps\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    const std::unique_ptr<QCoreApplication> app = application == "core" ? std::make_unique<QCoreApplication>(argc, argv)
                                                                        : std::make_unique<QApplication>(argc, argv);
    tavrin::graphicsDrivers::keepLoadedUnderSanitizers();
#else
    QCoreApplication app(argc, argv);
#endif

    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    QStringList qtArgs{QString::fromUtf8(argv[0])};
    for (int i = only ? 2 : 1; i < argc; ++i)
        qtArgs << QString::fromUtf8(argv[i]);

    int failures = 0;
    bool ran = false;
    for (const auto& entry : tavrin::test::registry()) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        ran = true;
        auto object = entry.make();
        failures += QTest::qExec(object.get(), qtArgs);
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named %s\n", only ? only : "(any)");
        return 1;
    }
    // The test classes are gone: coroutines still awaiting a pool job get their results, see
    // their objects gone and end, instead of staying suspended (which LeakSanitizer reports).
    int status = tavrin::endAfterIoPool(failures == 0 ? 0 : 1, 10000);
    if (tavrin::test::childSanitizerReports::printFound(childReports) > 0)
        status = 1;
    if (tavrin::test::launcherGit::printRefusedRuns(gitRuns) > 0)
        status = 1;
    // QTemporaryDir cannot name a file whose name is no UTF-8, and tests make such files on
    // purpose: without the walker, which goes by bytes, both folders would stay in /tmp.
    tavrin::RemovalWalker::removeTree(machine.path());
    tavrin::RemovalWalker::removeTree(home.path());
    return status;
}
