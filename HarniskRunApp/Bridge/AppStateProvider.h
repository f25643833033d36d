#pragma once

// The application's flat state snapshot for debug clients: text keys to text values. Runs on
// the GUI thread and never fails.

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

namespace tavrin {

class AppStateProvider {
public:
    virtual ~AppStateProvider() = default;
    virtual QCoro::Task<QMap<QString, QString>> captureState() = 0;
};

} // namespace tavrin
