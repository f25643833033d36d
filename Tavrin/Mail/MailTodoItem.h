#pragma once

// One proposed to-do mail handed to the AI's review: its id, subject and text as read.

#include <QString>

namespace tavrin {

struct MailTodoItem {
    QString id; // konto:uid
    QString subject;
    QString text;
};

} // namespace tavrin
