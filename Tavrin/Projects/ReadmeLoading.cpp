/*
 * Wraps the blocking README read in a coroutine that hands it to the I/O pool and awaits the text.
 */
#include "Tavrin/Projects/ReadmeLoading.h"

#include "Tavrin/Platform/ReEntryActions.h"
#include "common/RunOnIoPool.h"

namespace tavrin::ReadmeLoading {

QCoro::Task<std::optional<QString>> load(QString folder)
{
    // Captured by copy, so the pool's work owns its folder text.
    auto read = [folder] { return ReEntryActions::loadReadme(folder); };
    std::optional<QString> text = co_await runOnIoPool(std::move(read));
    co_return text;
}

} // namespace tavrin::ReadmeLoading
