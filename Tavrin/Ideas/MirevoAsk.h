#pragma once

// What an idea on the service already asks for: the request's role and task and the pitch's
// ask and ask button, read from the text its "get_idea" tool answers.

#include <QString>

namespace tavrin {

struct MirevoAsk {
    QString role;
    QString task;
    QString ask;
    QString askButton;

    bool operator==(const MirevoAsk&) const = default;
};

} // namespace tavrin
