#include "Tavrin/AI/OpenAIKeyWrites.h"

#include "Tavrin/AI/OpenAIKeychain.h"
#include "common/SerialLane.h"

#include <mutex>
#include <optional>
#include <utility>

namespace tavrin::OpenAIKeyWrites {

namespace {

// The text still to be written; a newer one replaces it before its write starts.
struct Waiting {
    std::mutex mutex;
    std::optional<QString> key;
};

Waiting& waiting()
{
    static Waiting shared;
    return shared;
}

// The writes keep their order; a key typed just before quitting is still written.
SerialLane& writes()
{
    static SerialLane lane(SerialLane::AtQuit::Finish);
    return lane;
}

// Keychain failures stay silent here (the settings show them).
void writeWaiting()
{
    QString key;
    {
        std::lock_guard lock(waiting().mutex);
        if (!waiting().key)
            return;
        key = *std::exchange(waiting().key, std::nullopt);
    }
    OpenAIKeychain::write(key);
}

} // namespace

void submit(const QString& key)
{
    {
        std::lock_guard lock(waiting().mutex);
        const bool writeQueued = waiting().key.has_value();
        waiting().key = key;
        if (writeQueued)
            return;
    }
    writes().post(&writeWaiting);
}

bool busy()
{
    return writes().busy();
}

} // namespace tavrin::OpenAIKeyWrites
