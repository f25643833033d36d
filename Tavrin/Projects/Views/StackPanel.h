#pragma once

// "Tech stack": the stack as chips with their shares (shown as the report writes them), then
// "History" (always) and one line per history entry.

#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Records/Report/StackItem.h"

#include <QString>

#include <vector>

namespace tavrin {

class StackPanel final : public ReportCard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StackPanel)
public:
    explicit StackPanel(std::vector<StackItem> stack = {}, std::vector<QString> history = {},
                        QWidget* parent = nullptr);

    // Redraws when either list differs from the one shown.
    void setContent(std::vector<StackItem> stack, std::vector<QString> history);
    const std::vector<StackItem>& stack() const { return m_stack; }
    const std::vector<QString>& history() const { return m_history; }

private:
    void fill();

    std::vector<StackItem> m_stack;
    std::vector<QString> m_history;
};

} // namespace tavrin
