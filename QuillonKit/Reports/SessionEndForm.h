#pragma once

// The rules and texts of the session-end dialog: the rows it asks, the duration tile, the order
// of ticked issues, the remark that travels with the demand answers, and its closing words,
// which say truthfully what became of the questionnaire. Texts in the kit language of the moment.

#include "QuillonKit/Reports/DemandAnswer.h"
#include "QuillonKit/Reports/FeedbackFate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::quillon::sessionEndForm {

struct Row {
    QString key;
    QString label;
};
std::vector<Row> ratings(); // overall, stability, usability, testingExperience
std::vector<Row> issues(); // bugs, crashes, performance, ui
std::vector<Row> comments(); // liked, disliked, suggestions (their placeholders)
std::vector<Row> questions(); // wouldUse, wouldPay, wouldRecommend
QString answerLabel(DemandAnswer answer);

// "59 min", "1 h 0 min": whole minutes, hours from 3600 s on; the same in both languages.
QString formattedDuration(qint64 seconds);
// Ticking moves the key to the end; unticking removes every copy.
QStringList withIssue(QStringList issues, const QString& key, bool ticked);
// The comments trimmed, blank ones left out, joined with " · ".
QString demandComment(const QString& liked, const QString& disliked, const QString& suggestions);

// What the thank-you state says: arrived, kept on this device, refused, or nothing sent (no kit).
QString closingWords(const std::optional<FeedbackFate>& fate);

} // namespace tavrin::quillon::sessionEndForm
