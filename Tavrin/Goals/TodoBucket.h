#pragma once

// The due sections of the open to-dos, in the order they are shown; the title is the
// section's heading.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class TodoBucket { Overdue, Today, Week, Later, SomeTime };

inline constexpr std::array<TodoBucket, 5> allTodoBuckets = {TodoBucket::Overdue, TodoBucket::Today, TodoBucket::Week,
                                                             TodoBucket::Later, TodoBucket::SomeTime};

// "Overdue", "Today", "Next 7 Days", "Later", "Some Time".
QString todoBucketTitle(TodoBucket bucket);
// The bucket with that exact title; none for any other text.
std::optional<TodoBucket> todoBucketOf(const QString& title);

} // namespace tavrin
