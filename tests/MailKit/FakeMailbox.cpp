/*
 * Plays a mailbox in memory: the opener picks a FakeMailbox by account, records the LOGIN and
 * hands out a FakeSession that works on that box by reference. The session's commands, apart from
 * logout, pass through sent() before they touch mails or mailboxes, so an injected failure leaves
 * the mails as they were. Sessions on one account share its state, and the box must outlive them.
 */
#include "FakeMailbox.h"

#include "common/Cancelled.h"

#include <stdexcept>

namespace tavrin::mail::test {

namespace {

QString uidList(const std::vector<qint64>& uids)
{
    QStringList texts;
    for (const qint64 uid : uids)
        texts.append(QString::number(uid));
    return texts.join(u',');
}

class FakeSession final : public MailboxSession {
public:
    FakeSession(FakeMailbox& box, std::stop_token stop) : m_box(box), m_stop(std::move(stop)) {}

    void alleOeffnen() override { m_box.sent(QStringLiteral("EXAMINE")); }

    QStringList alleSchreibbarOeffnen() override
    {
        m_box.sent(QStringLiteral("SELECT"));
        return m_box.mailboxes;
    }

    std::vector<qint64> treffer(const QString& suche) override
    {
        m_box.sent(QStringLiteral("SEARCH ") + suche);
        const QString from = suche.section(u' ', 0, 0).mid(5);
        std::vector<qint64> uids;
        for (const auto& [uid, mail] : m_box.mails)
            if (mail.from == from)
                uids.push_back(uid);
        return uids;
    }

    std::vector<MailboxRow> fetch(const std::vector<qint64>& uids, Items items) override
    {
        std::vector<MailboxRow> rows;
        // Pieces of 500: 1201 uids are recorded as FETCH commands of 500, 500 and 201. The stop
        // token is checked before each, so a stop requested from onCommand keeps the next piece
        // from being recorded.
        for (size_t start = 0; start < uids.size(); start += 500) {
            throwIfCancelled(m_stop);
            const std::vector<qint64> piece(uids.begin() + qsizetype(start),
                                            uids.begin() + qsizetype(std::min(uids.size(), start + 500)));
            m_box.sent(QStringLiteral("FETCH ") + uidList(piece));
            for (const qint64 uid : piece) {
                const auto found = m_box.mails.find(uid);
                if (found == m_box.mails.end())
                    continue;
                const FakeMail& mail = found->second;
                // A null subject becomes nullopt, while an empty one that is not null stays a
                // value.
                if (items == Items::verlauf)
                    rows.push_back({uid,
                                    {},
                                    {},
                                    mail.internalDate,
                                    mail.subject.isNull() ? std::nullopt : std::optional(mail.subject)});
                else
                    rows.push_back({uid, mail.flags, mail.labels, std::nullopt, std::nullopt});
            }
        }
        return rows;
    }

    void store(const std::vector<qint64>& uids, const QString& operation, const QStringList& values) override
    {
        // Without uids no command is recorded, so the call does not count towards an injected
        // failure either.
        if (uids.empty())
            return;
        m_box.sent(QStringLiteral("STORE ") + operation + u' ' + values.join(u' ') + u' ' + uidList(uids));
        for (const qint64 uid : uids) {
            const auto found = m_box.mails.find(uid);
            // A stuck or unknown mail is passed over without an error; the caller sees the STORE
            // succeed.
            if (found == m_box.mails.end() || m_box.stuck.contains(uid))
                continue;
            QStringList& list = operation.endsWith(QStringLiteral("FLAGS"))
                    && !operation.contains(QStringLiteral("X-GM"))
                ? found->second.flags
                : found->second.labels;
            for (const QString& value : values) {
                if (operation.startsWith(u'+') && !list.contains(value))
                    list.append(value);
                if (operation.startsWith(u'-'))
                    list.removeAll(value);
            }
        }
    }

    void labelAnlegen(const QString& name) override
    {
        m_box.sent(QStringLiteral("CREATE ") + name);
        m_box.mailboxes.append(name);
    }

    // Bypasses sent(), because an exception leaving a noexcept method would end the program. So
    // LOGOUT reaches neither onCommand nor failOnNth.
    void logout() noexcept override { m_box.commands.append(QStringLiteral("LOGOUT")); }

private:
    FakeMailbox& m_box;
    std::stop_token m_stop;
};

} // namespace

SessionOpener FakeMailbox::opener(std::map<QString, FakeMailbox*> accounts)
{
    return [accounts](const MailZugang& zugang, SessionMode, const std::stop_token& stop) {
        FakeMailbox* box = accounts.at(zugang.konto);
        ++box->sessionsOpened;
        box->sent(QStringLiteral("LOGIN ") + zugang.user);
        // Checked after the count and the record, so a refused login still shows in both.
        if (box->refuseLogin)
            throw std::runtime_error("Google rejected the app password. Create a new one and add the account again.");
        return std::unique_ptr<MailboxSession>(new FakeSession(*box, stop));
    };
}

void FakeMailbox::sent(const QString& command)
{
    commands.append(command);
    if (onCommand)
        onCommand(command);
    // A value of 2 for "STORE" lets the first match pass (2 to 1), throws on the second (1 to 0)
    // and lets later ones pass, as the count is then below zero.
    for (auto it = failOnNth.begin(); it != failOnNth.end(); ++it) {
        if (!command.startsWith(it.key()))
            continue;
        if (--it.value() == 0)
            throw std::runtime_error("Google answered: failure injected");
    }
}

void FakeMailbox::addInboxMail(qint64 uid, const QString& from)
{
    mails[uid] = FakeMail{from, QStringLiteral("Mail %1").arg(uid), std::nullopt, {}, {QStringLiteral("\\Inbox")}};
}

} // namespace tavrin::mail::test
