#pragma once

// What a user sees on a virtual X display: where a named window stands, whether it is mapped,
// and the whole screen as a picture. For the tests that start the program itself.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QProcess;
class QWidget;

namespace tavrin::test::xscreen {

// The child ends when the test process ends, whatever happens to the test.
void dieWithTheTest(QProcess& process);
// trayer, an XEmbed system tray, along the top right edge; false when it did not start.
bool startTray(QProcess& tray);
// openbox, a window manager that frames windows and closes one on Alt+F4; false when it did
// not start.
bool startWindowManager(QProcess& windowManager);
// Closes the first window whose name matches as a user does, with the window manager's Alt+F4;
// true once no window of that name is mapped.
bool closeWindow(const QString& name);
// trayer as a panel along the whole top edge, `panelHeight` high, whose room a window manager
// keeps out of the available area; false when it did not start or the available area did not
// come to leave it out.
bool startPanel(QProcess& panel, int panelHeight);
// The program of the build on the real X11 platform of DISPLAY; false when it did not start.
bool startProgram(QProcess& program);
// Where the first window whose name matches stands on the screen and its size, without the
// frame a window manager draws around it; invalid when none.
QRect windowGeometry(const QString& name);
// The same with the frame the window manager says it draws around the window (its
// _NET_FRAME_EXTENTS); the window alone when it says none.
QRect frameGeometry(const QString& name);
bool windowMapped(const QString& name);
// Resizes the first window whose name matches through xdotool, as a user drags its corner, and
// waits until it has that size; an empty text then, else what went wrong.
QString resizeWindow(const QString& name, QSize size);
// The whole X screen of DISPLAY.
QImage grab();
// The whole X screen, or `area` of it, once the drawing there has ended: three grabs in a row
// alike and not the bare black of an empty screen. The last grab when it did not settle within
// 20 s (a blinking cursor, say).
QImage settledGrab(QRect area = {});
// Lays out and draws now what a window of this process still has to: what is queued runs until
// a round of it changes no widget, then the window is drawn, and this returns once the X server
// has the picture. No event is handled after the drawing, so the widgets stand where the picture
// shows them until the caller hands control back. False when the widgets did not come to rest
// within 20 s (drawn then as they stand).
bool drawNow(QWidget& window);
// The same for every shown window of this process (a window with its menu or dialog).
bool drawAllNow();
// The picture of a window of this process as the X server shows it, drawn first.
QImage drawnGrab(QWidget& window);
// Saves a picture as <build folder>/screenshots/<name>.png; false when it could not.
bool save(const QImage& image, const QString& name);

} // namespace tavrin::test::xscreen
