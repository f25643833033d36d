#include "Tavrin/Store/Views/DayWatchAttach.h"

#include "Tavrin/Platform/WakeListener.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QGuiApplication>

namespace tavrin {

DayWatch& attachDayWatch(WibbeltStore& store)
{
    if (DayWatch* attached = store.findSlice<DayWatch>())
        return *attached;
    DayWatch& days = store.attach<DayWatch>();
    QObject::connect(new WakeListener(QDBusConnection::systemBus(), &days), &WakeListener::woke, &days,
                     &DayWatch::check);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &days, [&days](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            days.check();
    });
    return days;
}

} // namespace tavrin
