#include "Tavrin/DesignKit/ViewState.h"

#include "Tavrin/DesignKit/DesignKitLog.h"
#include "common/Defaults.h"

#include <exception>

namespace tavrin::ViewState {

// A domain of its own beside the settings: a fold opened or a group folded writes no setting.
Defaults domain()
{
    return Defaults(Defaults::standard().domain() + QStringLiteral(".viewstate"));
}

QJsonValue value(const QString& key)
{
    const QJsonValue kept = domain().value(key);
    // Earlier versions kept the view state among the settings: it is read there until it changes.
    return kept.isUndefined() ? Defaults::standard().value(key) : kept;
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
