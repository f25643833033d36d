#pragma once

// What the clean-up list of a retired project says: its header, each item's second line, the
// groups' headings, the footer and the confirmation before a clean-up. Pure, so tested as tables.

#include "Tavrin/Leftovers/CleanupAdvisor.h"
#include "Tavrin/Leftovers/ProjectAttachments.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tavrin::AttachmentsTexts {

QString adviceHeader(const ProjectAttachments::Package& package, const QHash<QString, CleanupAdvisor::Line>& advice,
                     bool adviceFailed);
// "3 selected · 1.2 MB · 2 of them restorable"; "0 selected" with nothing chosen.
QString footer(const std::vector<ProjectAttachments::Item>& chosen);
// "Nothing Selected" or "Clean Up 3…".
QString cleanUpTitle(qsizetype chosen);
// The item's reason, its size and where it lives.
QString detail(const ProjectAttachments::Item& item);
QString groupTitle(ProjectAttachments::Group group);
QString groupSubtitle(ProjectAttachments::Group group);
// "remove", "keep", "open".
QString adviceWord(CleanupAdvisor::Advice advice);
// "4 more common rules", "1 more common rule".
QString usualRules(qsizetype count);

struct Confirm {
    QString message;
    QString detail;
};
// The question before the chosen items are cleaned, restorable ones listed first.
Confirm confirm(const ProjectAttachments::Package& package, const std::vector<ProjectAttachments::Item>& chosen);

} // namespace tavrin::AttachmentsTexts
