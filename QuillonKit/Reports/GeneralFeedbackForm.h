#pragma once

// The rules of the general feedback form: the kinds a tester picks from, the checks of the two
// texts and what is filed. What is filed is never cut unseen: a feedback text over the limit is
// refused with its count before anything is sent. Texts in the kit language of the moment.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon::generalFeedbackForm {

inline constexpr int titleLimit = 100;
inline constexpr int textLimit = 1100;

struct Kind {
    QString wire;
    QString label;
};
std::vector<Kind> kinds();
// The label of the kind in the language of the moment; an unknown key stands for itself.
QString kindLabel(const QString& wire);

std::optional<QString> summaryError(const QString& summary);
// The details' check, then whether the filed text (details, kind and rating) fits the limit.
std::optional<QString> detailsError(const QString& details, const QString& kind, int rating);

// The first 100 characters of the trimmed summary.
QString title(const QString& summary);
// The trimmed details, a blank line, then "<kind label> · <rating>/5".
QString feedbackText(const QString& details, const QString& kind, int rating);

// "Thanks[, handle]" and what became of it (delivered or kept on the device).
QString thanks(const std::optional<QString>& handle, bool queued);

} // namespace tavrin::quillon::generalFeedbackForm
