/*
 * Supplies the labelled choices of the bug report wizard and sorts free text into a report type or
 * a category. The list builders send their visible texts through one helper, so a label follows
 * the language in force at the call, while the enum values and wire strings stay the same. The two
 * classifiers share no state with the lists and have a default, so they give an answer for any
 * text.
 */
#include "QuillonKit/Reports/QVNBugOptions.h"

#include "QuillonKit/QVNL10n.h"

#include <QRegularExpression>

namespace tavrin::quillon {

namespace {

QString pick(const char16_t* english, const char16_t* german)
{
    return QVNL10n::text(english, german);
}

} // namespace

// The list is rebuilt on each call; keeping it in a static would freeze the labels in the language
// of the first call.
std::vector<QVNBugOptions::Option<BugReportType>> QVNBugOptions::types()
{
    return {
        {BugReportType::bug, pick(u"Bug", u"Bug"),
         pick(u"Something is not working as expected", u"Etwas funktioniert nicht wie erwartet")},
        {BugReportType::crash, pick(u"Crash", u"Crash"),
         pick(u"The app crashed or froze", u"Die App ist abgestürzt oder eingefroren")},
        {BugReportType::uiIssue, pick(u"UI Issue", u"Darstellung"),
         pick(u"Visual or layout problem", u"Optisches oder Layout-Problem")},
        {BugReportType::performance, pick(u"Performance", u"Performance"),
         pick(u"Slow, laggy, or unresponsive", u"Langsam, ruckelig oder reagiert nicht")},
        {BugReportType::featureRequest, pick(u"Feature Request", u"Wunsch"),
         pick(u"Suggestion for new functionality", u"Vorschlag für eine neue Funktion")},
        {BugReportType::generalFeedback, pick(u"General Feedback", u"Allgemeines Feedback"),
         pick(u"General comments or feedback", u"Allgemeine Anmerkungen")},
    };
}

std::vector<QVNBugOptions::Option<BugSeverity>> QVNBugOptions::severities()
{
    return {
        {BugSeverity::critical, pick(u"Critical", u"Kritisch"),
         pick(u"Blocks testing, app unusable", u"Blockiert das Testen, App unbenutzbar")},
        {BugSeverity::high, pick(u"High", u"Hoch"),
         pick(u"Major issue, significant impact", u"Großes Problem, deutliche Auswirkung")},
        {BugSeverity::medium, pick(u"Medium", u"Mittel"),
         pick(u"Noticeable but not blocking", u"Spürbar, aber nicht blockierend")},
        {BugSeverity::low, pick(u"Low", u"Niedrig"), pick(u"Minor issue, cosmetic", u"Kleinigkeit, kosmetisch")},
    };
}

std::vector<QVNBugOptions::Frequency> QVNBugOptions::frequencies()
{
    return {
        {QStringLiteral("always"), pick(u"Always (100%)", u"Immer (100 %)")},
        {QStringLiteral("often"), pick(u"Often (>50%)", u"Oft (>50 %)")},
        {QStringLiteral("sometimes"), pick(u"Sometimes (~50%)", u"Manchmal (~50 %)")},
        {QStringLiteral("rarely"), pick(u"Rarely (<25%)", u"Selten (<25 %)")},
        {QStringLiteral("once"), pick(u"Once", u"Einmal")},
    };
}

QStringList QVNBugOptions::stepTitles()
{
    return {pick(u"Bug Type", u"Art"), pick(u"Severity", u"Schwere"), pick(u"Details", u"Details"),
            pick(u"Steps (Optional)", u"Schritte (optional)"), pick(u"Review", u"Prüfen")};
}

BugReportType QVNBugOptions::type(const std::optional<QString>& preClassification)
{
    if (!preClassification)
        return BugReportType::bug;
    // Folding makes "feature_request" and "FeatureRequest" both read "featurerequest". Only
    // underscores are removed, so "feature-request" falls through to bug.
    const QString folded = QString(*preClassification).remove(u'_').toLower();
    if (folded == u"featurerequest" || folded == u"idea" || folded == u"changerequest")
        return BugReportType::featureRequest;
    if (folded == u"uiissue")
        return BugReportType::uiIssue;
    return BugReportType::bug;
}

BugCategory QVNBugOptions::category(const QString& title, const QString& description)
{
    // The first matching row wins, so row order is priority: "Login button slow" is ui, although
    // it also holds a performance and a security word. The ui words must stand alone, or the "ui"
    // in "build" would count; the other patterns also match inside a word, as "slow" does in
    // "slowly". Static, so the expressions are built once.
    static const std::pair<QRegularExpression, BugCategory> keywords[] = {
        {QRegularExpression(QStringLiteral("\\b(ui|button|layout|screen|display)\\b"),
                            QRegularExpression::UseUnicodePropertiesOption),
         BugCategory::ui},
        {QRegularExpression(QStringLiteral("slow|lag|freeze|performance|crash")), BugCategory::performance},
        {QRegularExpression(QStringLiteral("security|password|auth|login")), BugCategory::security},
        {QRegularExpression(QStringLiteral("translation|language|locale")), BugCategory::localization},
    };
    // The patterns are lower case and match case-sensitively, so the text is lowered first. The
    // space keeps title and description apart: "Broken UI" and "button" would otherwise join to
    // "uibutton", which has no whole ui word.
    const QString text = (title + u' ' + description).toLower();
    for (const auto& [expression, category] : keywords)
        if (expression.match(text).hasMatch())
            return category;
    return BugCategory::functional;
}

} // namespace tavrin::quillon
