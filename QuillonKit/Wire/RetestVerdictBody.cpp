#include "QuillonKit/Wire/RetestVerdictBody.h"

#include <QJsonArray>

namespace tavrin::quillon {

QJsonObject RetestVerdictBody::toJson() const
{
    QJsonObject out;
    if (reason)
        out.insert(QStringLiteral("reason"), *reason);
    if (stepVerdicts) {
        // std::map iterates in ascending key order, which is the order the service expects.
        QJsonArray results;
        for (const auto& [step, passed] : *stepVerdicts)
            results.append(QJsonObject{{QStringLiteral("step"), step}, {QStringLiteral("passed"), passed}});
        out.insert(QStringLiteral("step_results"), results);
    }
    return out;
}

} // namespace tavrin::quillon
