/*
 * Fetches an endpoint's model list in a job on the I/O pool and resumes the caller with it.
 */
#include "Tavrin/AI/EndpointModels.h"

#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/AI/OpenAIKeychain.h"
#include "common/RunOnIoPool.h"

namespace tavrin::EndpointModels {

QCoro::Task<QStringList> list(QString address, int timeoutSeconds)
{
    const std::function<QStringList()> job = [address = std::move(address), timeoutSeconds] {
        // Reading the key inside the job keeps that off the caller's thread too.
        const OpenAICompatibleBridge bridge(address, OpenAIKeychain::read(), QString(), timeoutSeconds);
        return bridge.models();
    };
    co_return co_await runOnIoPool(job);
}

} // namespace tavrin::EndpointModels
