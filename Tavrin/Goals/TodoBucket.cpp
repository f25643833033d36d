/*
 * Maps the due sections to their headings and back, with the headings written down once.
 */
#include "Tavrin/Goals/TodoBucket.h"

namespace tavrin {

QString todoBucketTitle(TodoBucket bucket)
{
    switch (bucket) {
    case TodoBucket::Overdue:
        return QStringLiteral("Overdue");
    case TodoBucket::Today:
        return QStringLiteral("Today");
    case TodoBucket::Week:
        return QStringLiteral("Next 7 Days");
    case TodoBucket::Later:
        return QStringLiteral("Later");
    case TodoBucket::SomeTime:
        return QStringLiteral("Some Time");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<TodoBucket> todoBucketOf(const QString& title)
{
    for (const TodoBucket bucket : allTodoBuckets) {
        if (todoBucketTitle(bucket) == title)
            return bucket;
    }
    return std::nullopt;
}

} // namespace tavrin
