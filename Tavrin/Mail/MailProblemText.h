#pragma once

// The one rule that turns a failure of a mail operation into the text the user reads.

#include <QString>

#include <exception>

namespace tavrin::MailProblemText {

// A cancellation: "Stopped."; a failure of the mail library: its own text; anything else the
// advice to check the connection.
QString plain(const std::exception_ptr& failure);
// "Could not reach Google. …": what a failed connection tells the user.
QString unreachable();

} // namespace tavrin::MailProblemText
