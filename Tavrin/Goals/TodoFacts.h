#pragma once

// The to-dos' reading for the other features, answered from the slice at each call.

#include "Tavrin/ReadModel/TodoReading.h"

namespace tavrin {

class TodoStore;

class TodoFacts final : public TodoReading {
public:
    explicit TodoFacts(const TodoStore& todos) : m_todos(todos) {}

    std::vector<OpenTodo> openTodos(const QDateTime& now) const override;
    QSet<QString> mailsTaken() const override;
    void watchTodos(QObject* context, std::function<void()> changed) const override;

private:
    const TodoStore& m_todos;
};

} // namespace tavrin
