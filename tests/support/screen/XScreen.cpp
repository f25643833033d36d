#include "tests/support/screen/XScreen.h"

#include "tests/support/EventWaits.h"
#include "tests/support/HelperServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XvfbDisplay.h"

#include "common/ThreadHandOff.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <utility>
#include <xcb/xcb.h>

namespace tavrin::test::xscreen {
namespace {

// A tool's standard output, empty when it failed.
QString output(const QString& program, const QStringList& arguments)
{
    return QString::fromUtf8(runTool(program, arguments).value_or(QByteArray())).trimmed();
}

// The bare black of the virtual screen where nothing has been drawn yet.
bool allBlack(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x]))
                return false;
    }
    return true;
}

bool mapped(const QString& window)
{
    return output(u"xwininfo"_qs, {u"-id"_qs, window}).contains(u"Map State: IsViewable"_qs);
}

// Several windows may carry the name (the tray icon's, a hidden one): the first mapped one,
// else the first.
QString firstWindow(const QString& name)
{
    const QStringList windows =
        output(u"xdotool"_qs, {u"search"_qs, u"--name"_qs, name}).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& window : windows)
        if (mapped(window))
            return window;
    return windows.value(0);
}

// Notes whether Qt handled anything that moves, sizes, shows, hides, lays out or restyles a
// widget (or its window) while it lives. The receiver is not asked what it is: some of the web
// view's objects come from a library without the type information a sanitizer checks a call
// against, and in these windows such events go to widgets and their windows alone.
class WidgetChanges final : public QObject {
public:
    WidgetChanges() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetChanges() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(WidgetChanges)

    // Whether any came since the last call.
    bool takeSeen() { return std::exchange(m_seen, false); }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // An application's filter sees the events pool threads post to a CallTarget before the
        // target takes their hand-over: take it here first, as the program's own filters do.
        threadHandOff::acquired(event);
        if (changesWidget(event->type()))
            m_seen = true;
        return false;
    }

private:
    static bool changesWidget(QEvent::Type type)
    {
        switch (type) {
        case QEvent::LayoutRequest:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            return true;
        default:
            return false;
        }
    }

    bool m_seen = false;
};

// One client's requests are handled in the order they came: once the X server answers a
// request sent after the drawing, it has the drawing. No event of this process is handled
// meanwhile, so nothing moves between the drawing and what a test reads of the widgets.
void waitForTheServer()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

// Runs rounds of what is queued until one round moves, sizes, shows, hides, lays out and
// restyles no widget; false when none did so within the guard of the event waits.
bool settleWidgets()
{
    WidgetChanges changes;
    const QDeadlineTimer deadline(eventWaitGuardMs);
    do {
        // The queued calls and layouts so far, then what the X server tells back (a configure,
        // an expose); what these start shows in the next round.
        QCoreApplication::sendPostedEvents();
        QGuiApplication::sync();
        if (!changes.takeSeen())
            return true;
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

void dieWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool startTray(QProcess& tray)
{
    dieWithTheTest(tray);
    tray.start(u"trayer"_qs,
               {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs, u"request"_qs, u"--height"_qs,
                u"24"_qs});
    return tray.waitForStarted();
}

bool startWindowManager(QProcess& windowManager)
{
    dieWithTheTest(windowManager);
    windowManager.start(u"openbox"_qs, {u"--sm-disable"_qs});
    // The window manager names itself early in its start; the work area it sets once it
    // manages the screen, and only from then on does a panel that comes take its room.
    return windowManager.waitForStarted()
        && QTest::qWaitFor(
               [] {
                   return output(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs}).contains(u"window id"_qs)
                       && output(u"xprop"_qs, {u"-root"_qs, u"_NET_WORKAREA"_qs}).contains(u" = "_qs);
               },
               10000);
}

bool closeWindow(const QString& name)
{
    // The window manager's own close key, as a user closes a window. The window manager closes
    // the window that has the focus, and on a busy machine the focus may follow the activation
    // only after the key came: a window still up after a while gets the key again, as a user
    // presses it again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString window = firstWindow(name);
        if (window.isEmpty())
            return false;
        if (!XvfbDisplay::xdotool(
                {u"windowactivate"_qs, u"--sync"_qs, window, u"key"_qs, u"--clearmodifiers"_qs, u"alt+F4"_qs}))
            return false;
        if (QTest::qWaitFor([&name] { return !windowMapped(name); }, 5000))
            return true;
    }
    return false;
}

bool startPanel(QProcess& panel, int panelHeight)
{
    dieWithTheTest(panel);
    panel.start(u"trayer"_qs,
                {u"--edge"_qs, u"top"_qs, u"--SetDockType"_qs, u"true"_qs, u"--SetPartialStrut"_qs, u"true"_qs,
                 u"--widthtype"_qs, u"percent"_qs, u"--width"_qs, u"100"_qs, u"--height"_qs,
                 QString::number(panelHeight)});
    const QString workArea = u"= 0, "_qs + QString::number(panelHeight) + u", "_qs;
    if (!panel.waitForStarted())
        return false;
    QString seen;
    if (QTest::qWaitFor(
            [&workArea, &seen] {
                seen = output(u"xprop"_qs, {u"-root"_qs, u"_NET_WORKAREA"_qs});
                return seen.contains(workArea);
            },
            20000))
        return true;
    // Said, so that a panel that came up without its room is told from one that never came.
    qWarning().noquote() << u"The panel did not take its room within 20 s; the root window says:"_qs << seen;
    return false;
}

bool startProgram(QProcess& program)
{
    dieWithTheTest(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_qs); // the real X11 platform
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(buildDir() + u"/Tavrin/Tavrin"_qs, {});
    return program.waitForStarted();
}

QRect windowGeometry(const QString& name)
{
    const QString window = firstWindow(name);
    if (window.isEmpty())
        return {};
    // xwininfo's absolute position: xdotool's counts a window manager's frame offset twice.
    QHash<QString, int> values;
    for (const QString& line : output(u"xwininfo"_qs, {u"-id"_qs, window}).split(u'\n'))
        values.insert(line.section(u':', 0, 0).trimmed(), line.section(u':', 1).trimmed().toInt());
    return {values.value(u"Absolute upper-left X"_qs), values.value(u"Absolute upper-left Y"_qs),
            values.value(u"Width"_qs), values.value(u"Height"_qs)};
}

QRect frameGeometry(const QString& name)
{
    const QRect inner = windowGeometry(name);
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5": left, right, top, bottom.
    const QStringList extents =
        output(u"xprop"_qs, {u"-id"_qs, firstWindow(name), u"_NET_FRAME_EXTENTS"_qs}).section(u'=', 1).split(u',');
    if (!inner.isValid() || extents.size() != 4)
        return inner;
    return inner.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
                          extents[3].trimmed().toInt());
}

bool windowMapped(const QString& name)
{
    const QString window = firstWindow(name);
    return !window.isEmpty() && mapped(window);
}

QString resizeWindow(const QString& name, QSize size)
{
    const QString window = firstWindow(name);
    if (window.isEmpty())
        return u"no window named "_qs + name;
    if (!XvfbDisplay::xdotool(
            {u"windowsize"_qs, window, QString::number(size.width()), QString::number(size.height())}))
        return u"xdotool could not resize the window"_qs;
    QSize shown;
    (void)QTest::qWaitFor([&] { return (shown = windowGeometry(name).size()) == size; }, 20000);
    return shown == size ? QString() : u"the window is %1x%2"_qs.arg(shown.width()).arg(shown.height());
}

QImage grab()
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

QImage settledGrab(QRect area)
{
    QImage last;
    int alike = 0;
    (void)QTest::qWaitFor(
        [&] {
            QImage now = area.isValid() ? grab().copy(area) : grab();
            alike = !now.isNull() && now == last && !allBlack(now) ? alike + 1 : 0;
            last = std::move(now);
            return alike >= 2;
        },
        20000);
    return last;
}

bool drawNow(QWidget& window)
{
    const bool settled = settleWidgets();
    window.repaint();
    waitForTheServer();
    return settled;
}

bool drawAllNow()
{
    const bool settled = settleWidgets();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    waitForTheServer();
    return settled;
}

QImage drawnGrab(QWidget& window)
{
    drawNow(window);
    return grab().copy(window.geometry());
}

bool save(const QImage& image, const QString& name)
{
    const QString folder = buildDir() + u"/screenshots"_qs;
    QDir().mkpath(folder);
    return image.save(folder + u'/' + name + u".png"_qs);
}

} // namespace tavrin::test::xscreen
