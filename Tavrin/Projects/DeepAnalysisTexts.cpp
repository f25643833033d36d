/*
 * Looks up a project's progress line; no project id and an id without an entry both give the
 * fallback text.
 */
#include "Tavrin/Projects/DeepAnalysisTexts.h"

namespace tavrin::DeepAnalysisTexts {

QString bannerLine(const std::optional<QUuid>& projectId, const QHash<QUuid, QString>& progress)
{
    if (projectId) {
        const auto found = progress.constFind(*projectId);
        if (found != progress.constEnd())
            return *found;
    }
    return QString::fromUtf16(bannerFallback);
}

} // namespace tavrin::DeepAnalysisTexts
