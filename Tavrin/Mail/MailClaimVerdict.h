#pragma once

// What the notes or the web say about one claim of a mail.

#include <QString>

#include <optional>

namespace tavrin {

enum class MailClaimVerdict { supported, contradicted, notFound };

// "supported", "contradicted", "not_found"; any other text (also another letter case) is none.
QString toString(MailClaimVerdict verdict);
std::optional<MailClaimVerdict> mailClaimVerdictFromString(const QString& text);

} // namespace tavrin
