/*
 * Carries the message through std::runtime_error as UTF-8 and decodes it the same way, so
 * non-ASCII type names survive.
 */
#include "HarniskRunApp/GraphSync/GraphSyncJsonError.h"

namespace tavrin::runapp {

GraphSyncJsonError::GraphSyncJsonError(const QString& typeName)
    : std::runtime_error(QStringLiteral("Unsupported JSON value: %1").arg(typeName).toStdString()), m_typeName(typeName)
{
}

QString GraphSyncJsonError::description() const
{
    return QString::fromUtf8(what());
}

} // namespace tavrin::runapp
