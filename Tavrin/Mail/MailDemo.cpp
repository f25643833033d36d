/*
 * Builds a fixed set of sample mail from one constant table, with dates counted back from the
 * `now` the caller passes. The headers come first: the plan and the full texts look up their mails
 * by uid among the headers handed to them. Each header runs through the classification rules, so
 * its bucket follows from its fields and is not written in the table. The uids tie the table, the
 * plan and the texts together, so a changed uid has to change in all of them.
 */
#include "Tavrin/Mail/MailDemo.h"

#include "MailKit/InboxRules.h"
#include "MailKit/MailText.h"
#include "MailKit/SortRules.h"

namespace tavrin::MailDemo {

using mail::MailKopf;

namespace {

// One row of the table. Text is held as plain UTF-8 literals and turned into QString only when a
// header is built, which keeps the table free of construction work at start-up.
struct Demo {
    qint64 uid;
    // Picks the account: true puts the mail under `b`, false under `a`.
    bool onB;
    const char* name;
    const char* von;
    const char* betreff;
    // Age in whole hours before `now`, so the mails keep their spacing and order whenever the set
    // is built.
    int hoursAgo;
    bool ungelesen;
    bool bekannt;
    bool bulk;
    const char* kategorie;
};

// Uids are unique over both accounts, which lets a lookup by uid alone find the right row. The
// rows are not in date order: 111, one hour old, stands next to last.
const Demo demos[] = {
    {101, false, "Lena Marquardt", "lena@client.example.com", "Question about the invoice for October", 3, true, true,
     false, "primary"},
    {102, false, "Jonas Feld", "jonas.feld@example.net", "Kurze Frage zum Termin am Freitag", 5, true, false, false,
     "primary"},
    {103, true, "Hosting Billing", "billing@hosting.example.com", "Your invoice 2026-11 is available", 9, true, false,
     false, "updates"},
    {104, false, "Build Service", "no-reply@builds.example.com", "Your build finished", 11, true, false, false,
     "updates"},
    {105, false, "Build Service", "no-reply@builds.example.com", "Your build finished", 30, false, false, false,
     "updates"},
    {106, true, "Stadtmagazin", "newsletter@stadtmagazin.example.org", "Unser Monatsrückblick", 14, true, false, true,
     "primary"},
    {107, true, "Laden", "angebote@laden.example.de", "Noch drei Tage Rabatt", 40, true, false, false, "promotions"},
    {108, true, "Laden", "angebote@laden.example.de", "Neue Herbstfarben", 70, false, false, false, "promotions"},
    {111, false, "Keyward Alerts", "security@keyward.example.com", "owner/shop - 1 internal incident detected", 1, true,
     false, false, "primary"},
    {110, false, "Lena Marquardt", "lena@client.example.com", "Question about the invoice for October", 2, true, true,
     false, "primary"},
};

// The uid must be among `koepfe`, because the result of the search is dereferenced unchecked. The
// reference points into the vector and is valid only as long as its elements stay in place.
const MailKopf& byUid(const std::vector<MailKopf>& koepfe, qint64 uid)
{
    return *std::find_if(koepfe.begin(), koepfe.end(), [uid](const MailKopf& kopf) { return kopf.uid == uid; });
}

} // namespace

std::vector<MailKopf> koepfe(const QString& a, const QString& b, const QDateTime& now)
{
    std::vector<MailKopf> heads;
    for (const Demo& demo : demos) {
        MailKopf kopf;
        kopf.konto = demo.onB ? b : a;
        kopf.uid = demo.uid;
        kopf.von = QString::fromUtf8(demo.von);
        kopf.name = QString::fromUtf8(demo.name);
        kopf.betreff = QString::fromUtf8(demo.betreff);
        // With 3 hours this is `now` minus 10800 seconds.
        kopf.datum = now.addSecs(-3600 * demo.hoursAgo);
        kopf.ungelesen = demo.ungelesen;
        kopf.bekannt = demo.bekannt;
        kopf.bulk = demo.bulk;
        kopf.kategorie = QString::fromUtf8(demo.kategorie);
        // Mail 110 joins the thread of 101, and both lie in account `a`, so they form the one
        // conversation with two mails. Every other mail gets a thread of its own, such as "t102".
        kopf.thread = demo.uid == 110 ? QStringLiteral("t101") : QStringLiteral("t") + QString::number(demo.uid);
        // The classification reads the header, so it runs after the fields above are filled; its
        // bucket and money mark are then copied back into the same header.
        const mail::Classification einordnung = mail::einordnen(kopf);
        kopf.topf = einordnung.topf;
        kopf.geld = einordnung.geld;
        heads.push_back(kopf);
    }
    return heads;
}

// Needs the headers 101 to 104, 106 and 107, so pass the full result of `koepfe`. Three rows carry
// a kind, and three have none and only give the reason, so both forms of a row occur.
std::vector<mail::MailPlanZeile> plan(const std::vector<MailKopf>& koepfe)
{
    return {
        {byUid(koepfe, 106), mail::Art::Newsletter, QStringLiteral("unsubscribe or list header")},
        {byUid(koepfe, 107), mail::Art::Werbung, QStringLiteral("Gmail tab Promotions")},
        {byUid(koepfe, 104), mail::Art::Dienste, QStringLiteral("Gmail tab Updates, this subject pattern came before")},
        {byUid(koepfe, 101), std::nullopt, QStringLiteral("you wrote to this sender before")},
        {byUid(koepfe, 102), std::nullopt, mail::noSureSign()},
        {byUid(koepfe, 103), std::nullopt, QStringLiteral("sender sounds like money, access or law")},
    };
}

// The leading strings are fixed while the times beside them move with `now`, so the two do not
// agree in general. The totals match their folder counts: 12 is 7 plus 5, and 3 stands alone. The
// first run belongs to `b`, the second to `a`.
std::vector<mail::SortLauf> runs(const QString& a, const QString& b, const QDateTime& now)
{
    return {
        {QStringLiteral("2026-11-09T09:20:30Z"),
         now.addSecs(-3 * 3600),
         12,
         {{QStringLiteral("Automatisch/Werbung"), 7}, {QStringLiteral("Automatisch/Dienste"), 5}},
         {b},
         false},
        {QStringLiteral("2026-11-08T17:02:11Z"),
         now.addSecs(-20 * 3600),
         3,
         {{QStringLiteral("Automatisch/Newsletter"), 3}},
         {a},
         true},
    };
}

QHash<QString, mail::MailVolltext> texts(const std::vector<MailKopf>& koepfe, const QString& a, const QString& address)
{
    // In the header's own form, as a real account's mail shows it.
    const auto dated = [&koepfe, &a](qint64 uid) {
        for (const MailKopf& kopf : koepfe)
            if (kopf.konto == a && kopf.uid == uid)
                return kopf.datum.toLocalTime().toString(Qt::RFC2822Date);
        // A uid that has no header under `a` gets an empty date, so the texts can still be built
        // from an incomplete set of headers.
        return QString();
    };
    // Sender, subject and body of 101 are named once because they go both into its text and into
    // the reply prompt made from them; 110 shares the first two.
    const QString client = QStringLiteral("Lena Marquardt <lena@client.example.com>");
    const QString subject = QStringLiteral("Question about the invoice for October");
    const QString note = QStringLiteral(
        "Hello,\n\ntwo lines of the October invoice are unclear to me. The details are on our billing page: "
        "[Link: billing.client.example.com]\n\nCould you look at it this week?\n\nLena");
    // The key has to equal the id of the matching header, account, colon and uid, since the
    // conversation lookup finds texts by that id.
    const auto id = [&a](int uid) -> QString { return a + QLatin1Char(':') + QString::number(uid); };
    // All four uids belong to account `a` in the table; the mails of `b` have headers but no text.
    return {
        {id(101),
         {client,
          address,
          subject,
          dated(101),
          QStringLiteral("<invoice-10@client.example.com>"),
          note,
          mail::antwortPrompt(subject, client, note),
          {QStringLiteral("october.pdf")}}},
        {id(111),
         {QStringLiteral("Keyward Alerts"),
          address,
          QStringLiteral("owner/shop - 1 internal incident detected"),
          dated(111),
          std::nullopt,
          QStringLiteral("1 INTERNAL SECRET INCIDENT DETECTED!\n\nGeneric Private Key\n\nowner/ shop (commit 1e2a1cf)"),
          QStringLiteral("x"),
          {}}},
        {id(110),
         {client,
          address,
          subject,
          dated(110),
          std::nullopt,
          QStringLiteral("Hi, one more thing about the October invoice: the second line looks like the old rate."),
          QStringLiteral("x"),
          {}}},
        {id(102),
         {QStringLiteral("Jonas Feld <jonas.feld@example.net>"),
          address,
          QStringLiteral("Your sign-in code"),
          dated(102),
          std::nullopt,
          QStringLiteral("Your login code: ••••••"),
          std::nullopt,
          {}}},
    };
}

} // namespace tavrin::MailDemo
