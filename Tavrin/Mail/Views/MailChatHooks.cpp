#include "Tavrin/Mail/Views/MailChatHooks.h"

#include "MailKit/MailText.h"
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/MailVerify.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QPointer>
#include <QSet>

namespace tavrin::MailChatHooks {

namespace {

// A chat question reads the headers again when they are older than this.
constexpr qint64 freshSeconds = 600;

std::optional<QString> addressOf(const MailSettings& settings, const QString& konto)
{
    for (const MailSettings::Account& account : settings.accounts)
        if (account.konto == konto)
            return account.address;
    return std::nullopt;
}

QCoro::Task<std::optional<std::vector<ChatMailHeader>>> waitingMail(MailStore& mails, const WibbeltStore& store)
{
    const MailSettings settings = mails.settings();
    QSet<QString> allowed;
    for (const MailSettings::Account& account : settings.accounts)
        if (account.aiAllowed)
            allowed.insert(account.konto);
    if (allowed.isEmpty())
        co_return std::nullopt;
    QPointer self(&mails);
    const std::optional<QDateTime> readAt = mails.state().readAt;
    if (!readAt || readAt->secsTo(store.now()) > freshSeconds) {
        QCoro::Task<> reading = mails.readFresh();
        co_await reading;
        if (!self)
            co_return std::vector<ChatMailHeader>{};
    }
    std::vector<ChatMailHeader> kept;
    for (const mail::MailKopf& kopf : mails.state().overview.antwort) {
        // Never for the AI: an account whose AI is off, a sender domain kept from it, login data.
        if (!allowed.contains(kopf.konto) || MailAIGate::domainIsOff(settings, MailAIGate::senderDomain(kopf.von))
            || mail::hatZugang(kopf.betreff, QString()))
            continue;
        kept.push_back({kopf.von, kopf.name, kopf.betreff, kopf.datum, addressOf(settings, kopf.konto)});
    }
    co_return kept;
}

} // namespace

ChatNotes::Search noteSearch()
{
    // Searched as a mail's claims are: the same words, the same weights, the same passages.
    return [](const QString& vault, const QString& said) {
        std::vector<ChatSection> notes;
        for (const MailVaultHit& hit : MailVerify::search(said, MailVerify::loadVault(vault), ChatKnowledge::maxNotes))
            notes.push_back({hit.title, hit.passage});
        return notes;
    };
}

ChatMail::Waiting waiting(MailStore& mails, const WibbeltStore& store)
{
    return [&mails, &store] { return waitingMail(mails, store); };
}

} // namespace tavrin::MailChatHooks
