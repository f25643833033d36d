#pragma once

// What the advice cards, the group page and the change log read of the slice.

#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareStore.h"

namespace tavrin::CloudflareViewReading {

inline CloudflareAdviceText::Reading of(const CloudflareStore& cloudflare)
{
    return {.results = &cloudflare.results(),
            .undo = &cloudflare.undoActions(),
            .running = [&cloudflare](const QString& id) { return cloudflare.running(id); },
            .canAct = cloudflare.canAct()};
}

} // namespace tavrin::CloudflareViewReading
