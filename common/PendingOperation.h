#pragma once

// A view's operation that waits (a coroutine across a co_await): it marks the view busy when it
// starts and, once resumed, clears the mark only if the view still exists. The view may be
// deleted while the operation waits; the mark, a member of the view, is then never touched.
//
//     QCoro::Task<> PromptPage::deleteConfirmed()
//     {
//         std::optional<PendingOperation> pending = PendingOperation::start(*this, m_busy);
//         if (!pending) // already busy: a second start is refused
//             co_return;
//         auto deleting = m_prompts.deletePrompt(m_name);
//         std::optional<QString> result = co_await deleting;
//         if (!pending->finish()) // the page has gone
//             co_return;
//         refresh(); // m_busy is false again
//     }
//
// GUI thread only: the owner lives on the thread the operation resumes on.

#include <QObject>
#include <QPointer>

#include <optional>

namespace tavrin {

class PendingOperation final {
public:
    // Marks `busy` (a member of `owner`) at once.
    PendingOperation(QObject& owner, bool& busy);
    PendingOperation(PendingOperation&& other) noexcept;
    PendingOperation& operator=(PendingOperation&&) = delete;
    PendingOperation(const PendingOperation&) = delete;
    PendingOperation& operator=(const PendingOperation&) = delete;
    ~PendingOperation() = default;

    // Marks `busy` and gives the operation, or nothing when `busy` is already marked.
    [[nodiscard]] static std::optional<PendingOperation> start(QObject& owner, bool& busy);

    // Whether the owner still exists (checked after an await that does not yet end the wait).
    [[nodiscard]] bool ownerAlive() const;

    // Clears the mark when the owner still exists and tells whether it does; touches nothing
    // once the owner has gone. A second call only tells.
    [[nodiscard]] bool finish();

private:
    QPointer<QObject> m_owner;
    bool* m_busy;
};

} // namespace tavrin
