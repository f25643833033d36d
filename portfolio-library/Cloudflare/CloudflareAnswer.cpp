/*
 * Lets objects() see only a real array; otherwise the error names the wanted list, as in “the
 * answer holds no zone list”.
 */
#include "portfolio-library/Cloudflare/CloudflareAnswer.h"

#include "portfolio-library/Cloudflare/CloudflareFetchError.h"

namespace tavrin::Cloudflare::answer {

std::vector<QJsonObject> listed(const QJsonObject& reply, const QString& what)
{
    const QJsonValue result = reply.value(QStringLiteral("result"));
    if (!result.isArray())
        throw FetchError::api(QStringLiteral("the answer holds no ") + what);
    return objects(result);
}

} // namespace tavrin::Cloudflare::answer
