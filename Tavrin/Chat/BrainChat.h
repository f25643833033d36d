#pragma once

// The phone chat's words: what a question asks for (links, videos, mail), the callouts and links
// that fit it, the lines the AI reads of them and of the mail, the earlier turns that fit the budget,
// the prompt, and the links added to an answer that was asked for them. Pure.

#include "Tavrin/Chat/ChatMailHeader.h"
#include "Tavrin/Chat/ChatSection.h"
#include "Tavrin/Chat/ChatTurn.h"
#include "portfolio-library/Callouts/Find.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::BrainChat {

inline constexpr qsizetype maxFindLines = 40;
inline constexpr qsizetype historyBudget = 6000;
inline constexpr qsizetype maxMailLines = 15;

using NameOf = std::function<std::optional<QString>(const std::optional<QString>& projectPath)>;

bool asksForLinks(const QString& question);
bool asksForVideo(const QString& question);
bool asksForMail(const QString& question);
// Lower-cased pieces of more than three letters or digits, each once, in order.
QStringList words(const QString& text);

// The callouts and saved links that fit the question, newest first.
std::vector<Find> picked(const QString& question, const std::vector<Find>& finds);
QStringList findLines(const QString& question, const std::vector<Find>& finds, const NameOf& projectName);
// One line per header, the first 15: the day, the sender, the subject and the account.
QStringList mailLines(const std::vector<ChatMailHeader>& headers);
// The newest turns within the budget, oldest first.
std::vector<ChatTurn> trimmed(const std::vector<ChatTurn>& turns);
QString prompt(const QString& said, const std::vector<ChatTurn>& history, const std::vector<ChatSection>& sections);
// The answer with the fitting links it left out, when the question asked for links.
QString completed(const QString& answer, const QString& question, const std::vector<Find>& finds);

} // namespace tavrin::BrainChat
