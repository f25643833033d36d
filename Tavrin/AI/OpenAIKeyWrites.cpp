#include "Tavrin/AI/OpenAIKeyWrites.h"

#include "Tavrin/AI/OpenAIKeychain.h"

#include <QThreadPool>

#include <mutex>
#include <optional>

namespace tavrin::OpenAIKeyWrites {

namespace {

struct Queue {
    std::mutex mutex;
    bool running = false;
    std::optional<QString> waiting;
};

Queue& queue()
{
    static Queue shared;
    return shared;
}

// One thread of its own, so the writes keep their order; at the program's end it finishes
// the write under way, so a key typed just before quitting is not lost.
QThreadPool& writer()
{
    static QThreadPool pool;
    static const bool oneThread = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    (void)oneThread;
    return pool;
}

// Writes until nothing waits; keychain failures stay silent here (the settings show them).
void drain()
{
    Queue& writes = queue();
    for (;;) {
        QString key;
        {
            std::lock_guard lock(writes.mutex);
            if (!writes.waiting) {
                writes.running = false;
                return;
            }
            key = *writes.waiting;
            writes.waiting.reset();
        }
        OpenAIKeychain::write(key);
    }
}

} // namespace

void submit(const QString& key)
{
    Queue& writes = queue();
    {
        std::lock_guard lock(writes.mutex);
        writes.waiting = key;
        if (writes.running)
            return;
        writes.running = true;
    }
    writer().start(drain);
}

bool busy()
{
    Queue& writes = queue();
    std::lock_guard lock(writes.mutex);
    return writes.running;
}

} // namespace tavrin::OpenAIKeyWrites
