#pragma once

// A small summary of one running session, read from the tail of its transcript: the last
// request and answer, the tool it waits on, its last tools and recent answers.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct SessionPeek {
    struct Answer {
        QString text;
        QDateTime at;
    };

    std::optional<QString> lastPrompt;
    std::optional<QString> lastAnswer;
    std::optional<QDateTime> lastAnswerAt;
    std::optional<QString> pending; // the label of the last tool use without a result yet
    QStringList recentTools; // the last five, oldest first
    std::vector<Answer> answers; // the last 20, oldest first

    // The first answer given after `moment` (strictly later), oldest first.
    std::optional<Answer> reply(const QDateTime& moment) const;

    // The answers' times are not compared: a peek read again of an unchanged tail stays equal.
    bool operator==(const SessionPeek& other) const;
};

} // namespace tavrin
