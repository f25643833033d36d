#pragma once

// A sort run asked to move more mails than one run may; refused before anything is connected
// or written. `what()` is the text the owner reads.

#include <QString>

#include <stdexcept>

namespace tavrin::mail {

class MailSortLimitError final : public std::runtime_error {
public:
    explicit MailSortLimitError(int limit)
        : std::runtime_error(QString(QStringLiteral("IMAP more than ") + QString::number(limit)
                                     + QStringLiteral(" mails in one run is blocked."))
                                 .toStdString())
    {
    }
};

} // namespace tavrin::mail
