/*
 * Moves a blocking provider call to the I/O pool and turns its exceptions into an absent answer.
 */
#include "Tavrin/AI/AnswerOrNothing.h"

#include "common/RunOnIoPool.h"

#include <functional>

namespace tavrin {

QCoro::Task<std::optional<QString>> answerOrNothing(std::shared_ptr<AIProvider> provider, QString prompt, QString model)
{
    // Captures copies; the shared pointer keeps the provider alive while the pool works.
    const std::function<std::optional<QString>()> ask = [provider, prompt, model]() -> std::optional<QString> {
        try {
            return provider->complete(prompt, model, {});
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    co_return co_await runOnIoPool(ask);
}

} // namespace tavrin
