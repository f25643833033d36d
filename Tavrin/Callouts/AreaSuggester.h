#pragma once

// The AI's proposal of PARA areas, waiting for the user to accept single areas. Not saved:
// the proposal is gone after a restart. GUI thread.

#include "Tavrin/Records/ParaBook.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <vector>

namespace tavrin {

class CalloutStore;

class AreaSuggester final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AreaSuggester)

public:
    explicit AreaSuggester(CalloutStore& callouts);

    const std::vector<ParaBook::Area>& areaSuggestions() const { return m_suggestions; }
    bool areaSuggesting() const { return m_suggesting; }

    // One call over the first 400 projects; replaces the waiting suggestions when it answers.
    QCoro::Task<> suggestAreas();
    // Creates the area with the suggestion's reason and moves its projects into it; nothing
    // when its name is taken meanwhile (the suggestion then keeps waiting).
    void acceptAreaSuggestion(const ParaBook::Area& suggestion);
    // "No": the suggestion leaves the list; nothing is saved.
    void dismissAreaSuggestion(const QUuid& id);

Q_SIGNALS:
    void changed();

private:
    CalloutStore& m_callouts;
    std::vector<ParaBook::Area> m_suggestions;
    bool m_suggesting = false;
};

} // namespace tavrin
