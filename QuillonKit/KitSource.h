#pragma once

// Where a view finds the running kit: asked each time the view reads the kit, so that it meets
// the kit started or disposed since; empty, or answering none, means no kit runs.

#include <functional>
#include <memory>

namespace tavrin::quillon {

class QuillonKit;

using KitSource = std::function<std::shared_ptr<QuillonKit>()>;

// The kit `source` answers now; none when the source is empty.
inline std::shared_ptr<QuillonKit> runningKit(const KitSource& source)
{
    return source ? source() : nullptr;
}

} // namespace tavrin::quillon
