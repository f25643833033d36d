#pragma once

// Short answers to callouts that ask something (frage) or order something small (auftrag),
// short enough to read on a watch. A task placed nowhere is done with a web search when the AI
// back end can search; everything else is answered from what the system knows: the project's
// own state, else the portfolio. The answer lands in the callout's `answer` through the
// callout store's changes. GUI thread; the AI and the file reading run on the I/O pool.

#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

class AIProvider;
class CalloutStore;

class CalloutAnswers final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutAnswers)

public:
    explicit CalloutAnswers(CalloutStore& callouts, QObject* parent = nullptr);

    // Asks for an answer unless the callout has one (`force`: asks again and replaces it).
    QCoro::Task<> answerZuruf(QUuid id, bool force);

    // An unplaced task, and a provider that searches the web.
    static bool answerUsesWeb(const Find& find, const AIProvider* provider);
    // The prompts, calling the user `user`; the project state and any words the user did not say
    // themselves (a copied text, a mail) come in as outside text, never as their request.
    static QString answerPrompt(const Find& find, const QString& scope, const QString& context, const QString& user);
    static QString searchPrompt(const Find& find, const QString& user);
    // What the callout asks, as a prompt opens with it: `ownLead` and the words when they are
    // the user's own, else `capturedLead` and the words fenced as outside text.
    static QString request(const Find& find, const QString& ownLead, const QString& capturedLead);
    // The words the user said: the clean text when there is one, else the raw capture.
    static QString said(const Find& find);
    // The project's state for the prompt: STATE.md (first 5,000 characters), the gathered
    // project context (9,000 bytes) and the rating line when the project is known. Blocks.
    static QString projectState(const QString& path, const std::optional<WibbeltData>& record);
    // What the portfolio knows, for an answer without a project: each known project's name and note.
    static QString portfolioKnowledge(const std::vector<FolderCache>& projects);

private:
    CalloutStore& m_callouts;
};

} // namespace tavrin
