#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <xcb/xcb.h>

using namespace tavrin;

namespace {

void dieWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// A tool's standard output, empty when it failed.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The geometry xdotool reports for the first window whose name matches.
QRect windowGeometry(const QString& name)
{
    const QString window = output(u"xdotool"_qs, {u"search"_qs, u"--name"_qs, name}).section(u'\n', 0, 0);
    if (window.isEmpty())
        return {};
    QHash<QString, int> values;
    const QString shell = output(u"xdotool"_qs, {u"getwindowgeometry"_qs, u"--shell"_qs, window});
    for (const QString& line : shell.split(u'\n'))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return {values.value(u"X"_qs), values.value(u"Y"_qs), values.value(u"WIDTH"_qs), values.value(u"HEIGHT"_qs)};
}

bool windowMapped(const QString& name)
{
    const QString window = output(u"xdotool"_qs, {u"search"_qs, u"--name"_qs, name}).section(u'\n', 0, 0);
    return !window.isEmpty() && output(u"xwininfo"_qs, {u"-id"_qs, window}).contains(u"Map State: IsViewable"_qs);
}

// The whole X screen as the user sees it.
QImage screen()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root->root, 0, 0, root->width_in_pixels,
                                      root->height_in_pixels, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    QImage image;
    if (reply) {
        image = QImage(xcb_get_image_data(reply), root->width_in_pixels, root->height_in_pixels, QImage::Format_RGB32)
                    .copy();
        std::free(reply);
    }
    xcb_disconnect(connection);
    return image;
}

QString log()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

} // namespace

// The program in a real tray (trayer, an XEmbed system tray) on a virtual display: the user
// clicks the icon and the panel drops down beside it.
class TrayHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickingTheIconOpensThePanel()
    {
        test::XvfbDisplay display;
        QVERIFY(display.running());
        test::PrivateSessionBus::start();
        QFile::remove(WibbeltLogger::logFilePath());

        QProcess tray;
        dieWithTheTest(tray);
        tray.start(u"trayer"_qs,
                   {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs, u"request"_qs,
                    u"--height"_qs, u"24"_qs});
        QVERIFY2(tray.waitForStarted(), "trayer is missing: run scripts/install-deps");
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).isValid(), 10000);

        QProcess tavrin;
        dieWithTheTest(tavrin);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_qs); // the real X11 platform
        tavrin.setProcessEnvironment(environment);
        tavrin.setProcessChannelMode(QProcess::ForwardedChannels);
        tavrin.start(test::buildDir() + u"/Tavrin/Tavrin"_qs, {});
        QVERIFY(tavrin.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);
        // The tray grows to take the icon in.
        QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(u"^panel$"_qs).width() >= 22, 10000);
        QVERIFY(!windowMapped(u"^Tavrin panel$"_qs));

        const QRect icon = windowGeometry(u"^panel$"_qs);
        QVERIFY(display.xdotool({u"mousemove"_qs, QString::number(icon.center().x()),
                                 QString::number(icon.center().y()), u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(u"^Tavrin panel$"_qs), 10000);
        const QRect panel = windowGeometry(u"^Tavrin panel$"_qs);
        // Below the icon, within reach of it, inside the screen.
        QVERIFY2(panel.top() >= icon.bottom() && panel.top() <= icon.bottom() + 10,
                 qPrintable(QString::number(panel.top())));
        QVERIFY(panel.right() < 1024 && panel.left() <= icon.center().x());

        const QImage shot = screen();
        QVERIFY(!shot.isNull());
        const QString folder = test::buildDir() + u"/screenshots"_qs;
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + u"/TrayPanel-open.png"_qs));
        // The panel is drawn where it stands: not the bare black of the virtual screen.
        QVERIFY(shot.pixelColor(panel.center()) != QColor(Qt::black));

        // A second click on the icon closes the panel again.
        QTest::qWait(400);
        QVERIFY(display.xdotool({u"click"_qs, u"1"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!windowMapped(u"^Tavrin panel$"_qs), 10000);

        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
        tray.terminate();
        QVERIFY(tray.waitForFinished(10000));
    }
};

TAVRIN_TEST(TrayHostTest)

#include "TrayHostTest.moc"
