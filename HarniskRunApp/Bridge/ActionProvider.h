#pragma once

// Runs a named action with text parameters. An unknown action is answered with success false and
// a message naming it; nothing is thrown.

#include "HarniskRunApp/Bridge/ActionResult.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QStringList>

namespace tavrin {

class ActionProvider {
public:
    virtual ~ActionProvider() = default;
    virtual QCoro::Task<ActionResult> execute(QString action, QMap<QString, QString> parameters) = 0;
    virtual QStringList availableActions() const = 0;
};

} // namespace tavrin
