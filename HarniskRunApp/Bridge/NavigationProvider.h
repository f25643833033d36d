#pragma once

// Moves the application to a named route. An unknown route is answered with success false and a
// message naming it; nothing is thrown.

#include "HarniskRunApp/Bridge/NavigationResult.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QStringList>

namespace tavrin {

class NavigationProvider {
public:
    virtual ~NavigationProvider() = default;
    virtual QCoro::Task<NavigationResult> navigate(QString route, QMap<QString, QString> parameters) = 0;
    virtual QStringList availableRoutes() const = 0;
};

} // namespace tavrin
