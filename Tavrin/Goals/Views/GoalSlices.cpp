#include "Tavrin/Goals/Views/GoalSlices.h"

#include "Tavrin/Goals/DayWatch.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Platform/WakeListener.h"
#include "Tavrin/Steering/SteeringStore.h"

#include <QGuiApplication>

namespace tavrin {

DayWatch& attachDayWatch(MainRegistry& registry)
{
    if (DayWatch* attached = registry.store().findSlice<DayWatch>())
        return *attached;
    DayWatch& days = registry.attachSlice<DayWatch>();
    QObject::connect(new WakeListener(QDBusConnection::systemBus(), &days), &WakeListener::woke, &days,
                     &DayWatch::check);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &days, [&days](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            days.check();
    });
    return days;
}

GoalStore& attachGoals(MainRegistry& registry)
{
    if (GoalStore* attached = registry.store().findSlice<GoalStore>())
        return *attached;
    registry.attachSlice<SteeringStore>();
    attachDayWatch(registry);
    return registry.attachSlice<GoalStore>();
}

TodoStore& attachTodos(MainRegistry& registry)
{
    if (TodoStore* attached = registry.store().findSlice<TodoStore>())
        return *attached;
    attachGoals(registry);
    return registry.attachSlice<TodoStore>();
}

} // namespace tavrin
