#pragma once

// Routing a callout by its words alone, before any AI is asked: its tokens, the type its
// leading word names, the initials of a project name, a word that could be learnt as a
// nickname, the project a text names and the project whose name stands in a mail. Pure and
// stateless; the one place where these rules live.

#include "Tavrin/ReadModel/CalloutCandidate.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::ZurufRouter {

// One target a text may be routed to, normally a project.
using Candidate = CalloutCandidate;

struct LeadingType {
    std::optional<ZurufType> type;
    QString rest;

    bool operator==(const LeadingType&) const = default;
};

// Runs of letters, marks, digits, "_" and "-", in order; case kept.
QStringList tokenize(const QString& text);
// Lower-cased, composed and reduced to letters, marks and digits: the comparison key of a name.
QString squash(const QString& text);
// The type the first word names ("Idea: …", "todo …") and the text after it.
LeadingType leadingType(const QString& text);
// "Disk Map Tool" → "dmt", "MailKit" → "mk"; absent for a name of fewer than two parts.
std::optional<QString> initials(const QString& name);
// The keys a name is matched by: its squashed form and its initials, each of at least three
// characters, initials that are a common word ("the", "und", …) left out.
QStringList nameKeys(const QString& name);
// The word a text uses for a project, squashed, that could become a new alias.
std::optional<QString> nicknameCandidate(const QString& text);
// The one candidate the text names; ties give none. Aliases always count after a pointer word
// ("for", "bei", …) and as the first word, elsewhere only with `aliasesAnywhere`.
std::optional<Candidate> matchProject(const QString& text, const std::vector<Candidate>& candidates,
                                      bool aliasesAnywhere);
// The one candidate whose name or alias (at least four characters) stands in a mail: the
// subject first, then the body's capitalised words only.
std::optional<Candidate> matchNames(const QString& subject, const QString& body,
                                    const std::vector<Candidate>& candidates);

} // namespace tavrin::ZurufRouter
