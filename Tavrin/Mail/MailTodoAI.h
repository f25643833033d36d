#pragma once

// The AI's look at mails proposed as to-dos: one prompt for up to ten mails, fenced as
// third-party data, and the lenient reading of the answer by the mails' positions.

#include "Tavrin/Mail/MailTodoCheck.h"

#include <QMap>
#include <QString>

#include <utility>
#include <vector>

namespace tavrin::MailTodoAI {

inline constexpr qsizetype maxMails = 10;
inline constexpr qsizetype textLength = 3000;

// Subject and text of each mail, numbered from 0 in this order.
QString prompt(const std::vector<std::pair<QString, QString>>& mails);

// The checks by position below `count`; empty when nothing could be read.
QMap<int, MailTodoCheck> parse(const QString& answer, int count);

} // namespace tavrin::MailTodoAI
