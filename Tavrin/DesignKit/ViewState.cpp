#include "Tavrin/DesignKit/ViewState.h"

#include "Tavrin/DesignKit/DesignKitLog.h"
#include "common/Defaults.h"

#include <exception>

namespace tavrin::ViewState {

// A domain of its own beside the settings: a fold opened or a group folded writes no setting.
Defaults domain()
{
    return Defaults::standard().viewState();
}

QJsonValue value(const QString& key)
{
    return Defaults::standard().viewStateValue(key);
}

void store(const QString& key, const QJsonValue& value)
{
    try {
        if (!domain().setValue(key, value))
            qCWarning(lcDesignKit).noquote() << QStringLiteral("Could not store the view state %1").arg(key);
    } catch (const std::exception& error) {
        qCWarning(lcDesignKit).noquote()
            << QStringLiteral("Could not store the view state %1: %2").arg(key, QString::fromUtf8(error.what()));
    }
}

} // namespace tavrin::ViewState
