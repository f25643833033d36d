/*
 * Builds one-line texts about the top-level widgets, hidden ones included, in the order Qt returns
 * them. The active window is the one reported as key.
 */
#include "Tavrin/Automation/WindowList.h"

#include "Tavrin/MainWindow/SnapshotText.h"

#include <QApplication>
#include <QWidget>

namespace tavrin::WindowList {

namespace {

// An untitled window goes by its class name, so an entry never starts blank.
QString titleOf(const QWidget* window)
{
    return window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                           : window->windowTitle();
}

} // namespace

QString describe()
{
    QStringList windows;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // winId() would create a native window for a widget that has none yet. Testing the
        // attribute first keeps the description from changing what it describes; such a widget
        // shows n=0.
        windows << titleOf(window) + u'[' + QString::number(window->width()) + u'x' + QString::number(window->height())
                + u" key="_qs + SnapshotText::truth(window == QApplication::activeWindow()) + u" vis="_qs
                + SnapshotText::truth(window->isVisible()) + u" n="_qs
                + QString::number(window->testAttribute(Qt::WA_WState_Created) ? window->winId() : 0) + u']';
    }
    const QWidget* key = QApplication::activeWindow();
    return u"active="_qs + SnapshotText::truth(key != nullptr) + u" key="_qs
        + (key ? titleOf(key) : SnapshotText::absent) + u" ordered: "_qs + windows.join(u" | "_qs);
}

QString classNames()
{
    QStringList names;
    for (const QWidget* window : QApplication::topLevelWidgets())
        names << QString::fromLatin1(window->metaObject()->className());
    return names.join(u',');
}

} // namespace tavrin::WindowList
