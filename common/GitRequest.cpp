#include "common/GitRequest.h"

#include "common/LaunchError.h"
#include "common/ToolLocator.h"

namespace tavrin::GitRequest {

ProcessRequest make(const QString& folder, const QStringList& arguments)
{
    const auto git = ToolLocator::find(QStringLiteral("git"));
    if (!git)
        throw LaunchError(QStringLiteral("git was not found."));
    return ProcessRequest{.program = *git,
                          .arguments = QStringList{QStringLiteral("-C"), folder} + arguments,
                          .timeout = timeout,
                          .gated = true};
}

} // namespace tavrin::GitRequest
