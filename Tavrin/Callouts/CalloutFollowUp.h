#pragma once

// What routing learns from the user and the store's side of the follow-up questions the phone
// asks about callouts that fit no project: nicknames learnt from a hand assignment, the project
// options of a question, putting a question off and noting a free-text answer. Pure; the
// callers save the book when it changed.

#include "Tavrin/ReadModel/Rueckfrage.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin::CalloutFollowUp {

constexpr qint64 snoozeSeconds = 86400;

// One project a question offers, and the question.
using ProjectOption = RueckfrageOption;
using Rueckfrage = tavrin::Rueckfrage;

Rueckfrage rueckfrage(const Find& find, const std::vector<ProjectOption>& projects);

// Learns the nickname the callout's text uses for the project the user chose, unless it is a
// project's own name or the text routes there already. True when the book changed.
bool learnAlias(ParaBook& book, const QString& text, const QString& path, const std::vector<FolderCache>& projects);
// At most two projects the AI named for the callout; a name several projects carry is told
// apart by the parent folder ("api · work").
std::vector<ProjectOption> rueckfrageProjects(const Find& find, const std::vector<FolderCache>& projects);
// The one project of exactly this display name; none when none or several carry it.
const FolderCache* uniqueFolder(const QString& name, const std::vector<FolderCache>& projects);
// Quiet for 24 hours; expired snoozes are dropped on the way.
void snoozeRueckfrage(ParaBook& book, const QUuid& id, const QDateTime& now);
// The callout's text with the answer as its first line, replacing an earlier answer.
QString withAnswer(const Find& find, const QString& answer);

} // namespace tavrin::CalloutFollowUp
