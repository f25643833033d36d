#include "Tavrin/MainWindow/Views/QuitKey.h"

#include "common/ThreadHandOff.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tavrin {

QuitKey::QuitKey(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitKey::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filter sees every event first, also those a pool thread posted to a
    // CallTarget (common/CallTarget.h), before the target takes the hand-over.
    threadHandOff::acquired(event);
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
        // Queued, as the main window's action quits: the dialog's own handling of the key ends first.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
