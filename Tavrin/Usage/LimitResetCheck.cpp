/*
 * Compares a tool's fresh readings with its last ones, gathers the resulting notices, drops those
 * already sent and posts the rest. Everything up to the recording of the keys runs without
 * suspending, so a check that starts while another is posting finds those keys already sent. Tools
 * are told apart by their exact name, which keys the previous readings and the recorded events.
 */
#include "Tavrin/Usage/LimitResetCheck.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/FreeResets.h"
#include "Tavrin/Usage/LimitNotices.h"
#include "Tavrin/Usage/SaveAndPause.h"
#include "Tavrin/Usage/UsageLog.h"
#include "Tavrin/Usage/UsageStore.h"

#include <QPointer>

namespace tavrin {

LimitResetCheck::LimitResetCheck(UsageStore& usage, LimitNotices& notices, SaveAndPause& pause, FreeResets& freeResets)
    : m_usage(usage), m_notices(notices), m_pause(pause), m_freeResets(freeResets)
{
}

QCoro::Task<> LimitResetCheck::check(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    // Copied before the next line overwrites the entry. On a tool's first check value() gives an
    // empty map, in which no window can count as reset early.
    const LimitResets::WindowReadings previous = m_lastReadings.value(tool);
    m_lastReadings.insert(tool, LimitResets::byWindow(limits));
    std::vector<LimitResets::Notice> notices;
    // earlyNotice also records the event and lifts the pause, so both happen even if its notice is
    // then dropped as sent or notices are switched off.
    if (const auto early = LimitResets::early(previous, limits); !early.empty())
        notices.push_back(earlyNotice(early, tool, now));
    for (LimitResets::Notice& reminder : reminders(limits, tool, now))
        notices.push_back(std::move(reminder));

    const std::vector<LimitResets::Notice> unsent = m_notices.unsent(std::move(notices));
    if (unsent.empty())
        co_return;
    QStringList keys;
    for (const LimitResets::Notice& notice : unsent)
        keys << notice.key;
    // Comes before the switch is checked: notices that fall due while it is off are logged and
    // remembered, and do not turn up when it is switched on later.
    m_notices.remember(keys);
    for (const LimitResets::Notice& notice : unsent)
        qCInfo(lcUsage).noquote() << tool + QStringLiteral(" reset: ") + notice.title + QStringLiteral(" \u2014 ")
                + notice.body;
    if (!m_notices.enabled())
        co_return;
    // Posting suspends, and the store may be destroyed meanwhile. The check after each wait ends
    // the loop before the members are used again.
    QPointer<UsageStore> usage(&m_usage);
    for (const LimitResets::Notice& notice : unsent) {
        QCoro::Task<Result<quint32>> posting = m_notices.post(notice.title, notice.body);
        const Result<quint32> posted = co_await posting;
        if (!usage)
            co_return;
        if (!posted)
            qCInfo(lcUsage).noquote() << tool + QStringLiteral(" reset: no notification (") + posted.error() + u')';
    }
}

LimitResets::Notice LimitResetCheck::earlyNotice(const std::vector<LimitResets::Early>& early, const QString& tool,
                                                 const QDateTime& now)
{
    // Works on a copy of the whole map and replaces one entry, so the other tool's event is kept.
    std::map<QString, LimitResets::Event> events = m_usage.state().earlyResets;
    events[tool] = LimitResets::Event{now, early};
    m_usage.set(&UsageState::earlyResets, std::move(events));
    // Any name other than exactly "Codex" is treated as Claude here.
    m_pause.withdraw(tool == QStringLiteral("Codex") ? PauseSignal::Tool::codex : PauseSignal::Tool::claude);
    QString body = LimitResets::describe(early, now) + QStringLiteral(" You can go on working.");
    if (!m_freeResets.live(tool, now).empty())
        body += QStringLiteral(" If that was your free reset, mark it used on the limits page.");
    return {LimitResets::key(tool, early), tool + QStringLiteral(" limits were reset early"), body};
}

std::vector<LimitResets::Notice> LimitResetCheck::reminders(const ClaudeUsage::Limits& limits, const QString& tool,
                                                            const QDateTime& now) const
{
    const QStringList& sent = m_usage.store().state().config.claudeLimitAlertsSent;
    std::vector<LimitResets::Notice> found;
    for (const SavedReset& reset : m_freeResets.live(tool, now)) {
        std::optional<ClaudeUsage::Reading> tight;
        // The tight limit goes first and the expiry is tried only when no tight key is due, so one
        // saved reset brings at most one notice per check. Once the tight notice of a period was
        // sent, the expiry notice can still follow.
        std::optional<QString> key = LimitResets::dueTight(reset, limits, sent, now);
        // dueTight gives a key only when there is a worst reading, so `tight` is set here;
        // savedMessage picks its wording by that.
        if (key)
            tight = limits.worst();
        else
            key = LimitResets::dueExpiry(reset, sent, now);
        if (!key)
            continue;
        const auto [title, body] = LimitResets::savedMessage(reset, tight, now);
        found.push_back({*key, title, body});
    }
    return found;
}

} // namespace tavrin
