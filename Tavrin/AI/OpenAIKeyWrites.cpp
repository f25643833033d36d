#include "Tavrin/AI/OpenAIKeyWrites.h"

#include "Tavrin/AI/OpenAIKeychain.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tavrin::OpenAIKeyWrites {

namespace {

struct Queue {
    bool running = false;
    std::optional<QString> waiting;
};

Queue& queue()
{
    static Queue shared;
    return shared;
}

QCoro::Task<> drain()
{
    Queue& writes = queue();
    while (writes.waiting) {
        std::function<bool()> write = [key = *writes.waiting] { return OpenAIKeychain::write(key).ok(); };
        writes.waiting.reset();
        try {
            co_await runOnIoPool(std::move(write)); // keychain failures stay silent here
        } catch (const std::exception&) {
            break; // the pool is gone: the program ends
        }
    }
    writes.running = false;
}

} // namespace

void submit(const QString& key)
{
    Queue& writes = queue();
    writes.waiting = key;
    if (writes.running)
        return;
    writes.running = true;
    drain(); // runs on by itself
}

bool busy()
{
    return queue().running;
}

} // namespace tavrin::OpenAIKeyWrites
