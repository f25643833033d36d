/*
 * Judges one mail from its header data, and compares subjects for recurring wording. Control
 * enters at einsortierArt, which settles stars and the owner's labels first and then hands the
 * mail to the rules for outside mail or to those for own mail. In both sets the first rule that
 * matches returns, so the order of the rules decides the outcome and also which reason is given.
 * Own mail additionally needs the proof from eigenerAbsenderGeprueft. The fixed patterns are
 * function-local statics, compiled on first use and shared by later calls.
 */
#include "MailKit/SortRules.h"

#include "MailKit/InboxRules.h"
#include "MailKit/MailPatterns.h"
#include "MailKit/MailText.h"

namespace tavrin::mail {

namespace {

// Searched in the whole sender address, so a hit in the domain counts as much as one before the
// "@". Nearly all fragments also match inside longer words: "rechnung" hits "abrechnung@".
// "\\bbank" needs a word start, so "datenbank" does not match but "bankhaus" does.
const QRegularExpression& ernsterAbsender()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(QStringLiteral(
        "security|sicherheit|billing|payment|invoice|rechnung|buchhaltung|account|legal|recht|compliance|abuse|fraud|"
        "alert|verification|dokument|document|versicher|insurance|\\bbank|krankenkasse"));
    return pattern;
}

// Anchored at the start: the identifier has to open the value, after at most the header's own
// name. "mx.google.com; dkim=pass" matches, while a value that names another server first does
// not, even if the identifier follows later.
const QRegularExpression& vonGoogle()
{
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(
        QStringLiteral("^(authentication-results: ?)?") + QRegularExpression::escape(googleAuthServiceId())
        + QStringLiteral("\\b"));
    return pattern;
}

const QRegularExpression& mehrfachLeer()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("\\s+"));
    return pattern;
}

const QRegularExpression& nichtWort()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("[^\\p{L}\\s]+"));
    return pattern;
}

// A default-constructed pair holds empty patterns, which match any text, so it must not be used
// for a check.
struct CompiledChecks {
    QRegularExpression dmarc;
    QRegularExpression dkim;
};

// The DMARC and DKIM checks of one service. Domain and selector are escaped, so no profile value
// can change what the patterns match or make them invalid.
CompiledChecks eigenePruefung(const MailProfile::OwnServices& service)
{
    const QString boundary = asciiWordBoundary();
    const QString domain = QRegularExpression::escape(service.domain);
    const QString selector = QRegularExpression::escape(service.dkimSelector);
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    // `[^;]*` keeps header.from in the same result as dmarc=pass, because semicolons separate the
    // results of this header. The DKIM pattern expects header.i and header.s next to each other
    // with single spaces, which is why the caller collapses whitespace before it searches.
    return CompiledChecks{
        QRegularExpression(boundary + QStringLiteral("dmarc=pass") + boundary + QStringLiteral("[^;]*header\\.from=")
                               + domain + boundary,
                           options),
        QRegularExpression(boundary + QStringLiteral("dkim=pass header\\.i=@") + domain + QStringLiteral(" header\\.s=")
                               + selector + boundary,
                           options),
    };
}

// Compiled once and kept, which relies on harniskServices() giving the same values for the life of
// the process. Services that differ from it are compiled anew on each check.
const CompiledChecks& harniskPruefung()
{
    static const CompiledChecks checks = eigenePruefung(MailProfile::harniskServices());
    return checks;
}

// The missing kind is what marks a mail as staying; a placed mail carries an Art instead.
SortDecision stays(const QString& grund)
{
    return {std::nullopt, grund};
}

// The rules for mail from outside the owner's domains.
SortDecision fremdeMail(const MailKopf& kopf, const MailProfile& profile)
{
    // Mail through the own group passes only when it is both sent automatically and in an
    // advertising category; one of the two is not enough. Passing places nothing yet, the mail
    // still has to get through the rules below.
    if (kopf.listeEigen && !(kopf.autoGesendet && istWerbung(kopf.kategorie)))
        return stays(QStringLiteral("came through your own group, a request can be behind it"));
    if (kopf.imVerlauf)
        return stays(QStringLiteral("a thread you wrote in"));
    if (kopf.bekannt)
        return stays(QStringLiteral("you wrote to this sender before"));
    if (foundIn(freemailPattern(), kopf.von))
        return stays(QStringLiteral("private address, probably a person"));
    if (!kopf.antwortAn.isEmpty() && domainVon(kopf.antwortAn) != domainVon(kopf.von)
        && !foundIn(maschinePattern(), kopf.antwortAn) && !profile.istEigeneDomain(kopf.antwortAn))
        return stays(QStringLiteral("reply address points elsewhere, maybe a person"));
    if (foundIn(ernsterAbsender(), kopf.von))
        return stays(QStringLiteral("sender sounds like money, access or law"));
    if (foundIn(actionPattern(), kopf.betreff) || foundIn(accessPattern(), kopf.betreff)
        || foundIn(kalenderPattern(), kopf.betreff))
        return stays(QStringLiteral("subject sounds like something to do"));
    if (kopf.anhang)
        return stays(QStringLiteral("has an attachment"));
    // The placements start here and have to stay below the rules above, or a sorted tab would
    // outrank a sign of a person or a request. The tab is asked before the list header: a
    // promotions mail with an unsubscribe header becomes Werbung, not Newsletter.
    if (kopf.kategorie == u"promotions")
        return {Art::Werbung, QStringLiteral("Gmail tab Promotions")};
    if (kopf.kategorie == u"social")
        return {Art::Social, QStringLiteral("Gmail tab Social")};
    if (kopf.kategorie == u"forums")
        return {Art::Foren, QStringLiteral("Gmail tab Forums")};
    if (kopf.bulk)
        return {Art::Newsletter, QStringLiteral("unsubscribe or list header")};
    if (foundIn(maschinePattern(), kopf.von))
        return {Art::Dienste, QStringLiteral("machine address, this subject pattern came before")};
    return stays(noSureSign());
}

// The rules for mail from the owner or his domains: only his own service's proven routine goes.
SortDecision eigeneMail(const MailKopf& kopf, const MailProfile& profile)
{
    if (!profile.services)
        return stays(QStringLiteral("from your own domain, a person can be behind it"));
    // Case and surrounding spaces do not matter, so " Routine " counts. The mark alone moves
    // nothing, the next rule also asks for proof of the sender.
    if (kopf.harniskArt.trimmed().toLower() != u"routine")
        return stays(QStringLiteral("own service without a routine mark, a request can be behind it"));
    if (!eigenerAbsenderGeprueft(kopf.von, kopf.pruefung, profile))
        return stays(QStringLiteral("routine mark without proof that it comes from your own service"));
    if (kopf.imVerlauf)
        return stays(QStringLiteral("a thread you wrote in"));
    if (kopf.anhang)
        return stays(QStringLiteral("has an attachment"));
    return {Art::Dienste, QStringLiteral("own service, marked routine, origin confirmed by Google")};
}

QStringList firstWords(const QStringList& words, qsizetype count)
{
    return words.mid(0, count);
}

// With fewer words than `count` the start is held at 0 and the whole list comes back: 2 words and
// a count of 3 give -1, so 0.
QStringList lastWords(const QStringList& words, qsizetype count)
{
    return words.mid(std::max<qsizetype>(0, words.size() - count));
}

} // namespace

QString noSureSign()
{
    return QStringLiteral("no sure sign of routine");
}

QString googleAuthServiceId()
{
    return QStringLiteral("mx.google.com");
}

const QRegularExpression& actionPattern()
{
    // The groups are joined with "|" into one alternation. No group may begin or end with "|",
    // since the empty alternative would match every subject and keep all outside mail that reaches
    // the subject rule. Fragments without "\\b" match inside words, so "limit" also hits
    // "unlimited", whereas "\\border\\b" leaves "recorder" alone.
    static const QRegularExpression pattern = compileMailPatternIgnoringCase(QStringList{
        QStringLiteral(
            "\\bpaus|schließ|schliess|closure|gläubiger|mandat|sepa|wallet|insecure|unsicher|zugriff|rechnung|mahnung|"
            "zahlung|invoice|receipt|beleg|quittung|payment|abbuch|lastschrift|payout|auszahlung|billing|renew|"
            "verlänger|guthaben|kontoauszug|refund|erstatt|bestellung|\\border\\b|abo\\b|subscription|kündig|cancel|"
            "steuer|finanzamt|behörde|vertrag|contract"),
        QStringLiteral(
            "spend|budget|threshold|limit|quota|kontingent|credit|kredit|funded|\\bkauf|purchase|\\bplans?"
            "\\b|preis|pricing|\\bprice|tarif|depot|broker|transaction|überweis|lieferung|delivery|unterwegs|"
            "zustell|\\bpaket|\\bsendung|shipped|shipment"),
        QStringLiteral("frist|deadline|läuft ab|ablauf|abgelaufen|expir|\\bdue\\b|fällig|overdue|dringend|urgent|"
                       "wichtig|important|\\baction\\b|maßnahme|immediate|sofort|erforderlich|\\brequired\\b|"
                       "handlungsbedarf|\\bbitte\\b|\\bplease\\b|final notice|declare|pending|\\bneeds?\\b|\\bmust\\b|"
                       "\\bmuss|\\bmüss"),
        QStringLiteral("sicherheit|security|warnung|warning|⚠|\\balert|incident|breach|\\bleak|verdächtig|suspicious|"
                       "unauthori|unrecogni|compromis|gesperrt|locked|suspend|blocked|device|gerät|sign-?in|signed "
                       "in|angemeldet|anmeld|access token|\\btoken|account wurde|account was|shared .*data|transfer|"
                       "vulnerab|schwachstelle|passw|verif|bestätig|confirm"),
        QStringLiteral("fehlgeschlagen|failed|failure|fehler|\\berror|abgelehnt|reject|declined|outage|\\bdown\\b|"
                       "problem|\\bissue|we noticed|konnte nicht|could not|abgebrochen|has ended|endet\\b|beendet|"
                       "sunset|eingestellt|transition|migrat|deprecat|abschalt"),
        QStringLiteral("terms|nutzungsbeding|bedingungen|polic(y|ies)|richtlinie|datenschutz|privacy|legal|rechtlich|"
                       "\\bagb\\b|notice|notification from|mitteilung|domain|distribution|submit"),
        QStringLiteral("delet|lösch|entfern|removed|verfall|verfäll|reminder|erinnerung|\\bkeys?\\b|schlüssel|"
                       "\\bcodes?\\b|aktivier|activation|your account|dein(em)? konto|ihr(em)? konto|dokument|document|"
                       "prevent|index(ed|ier)"),
        QStringLiteral("anfrage|request|\\bfrage|question|nachricht|\\bmessage|kontakt|contact|termin|meeting|"
                       "einladung|invit|booking|buchung|bewerbung|application|submission|ticket|support|kund|customer|"
                       "review|bewertung|feedback|mention|assigned|kommentar|comment|antwort|repl(y|ied)|wartet|"
                       "waiting|warteliste|abnahme|freigabe|approval"),
    }
                                                                                 .join(u'|'));
    return pattern;
}

SortDecision einsortierArt(const MailKopf& kopf, const MailProfile& profile)
{
    if (kopf.labels.contains(QStringLiteral("\\Starred")))
        return stays(QStringLiteral("starred"));
    // Gmail's system labels begin with a backslash and the sorter's own share a prefix; neither
    // counts. A single label beyond these keeps the mail.
    for (const QString& label : kopf.labels)
        if (!label.startsWith(u'\\') && !label.startsWith(sortierPrefix()))
            return stays(QStringLiteral("already has a label of yours"));
    // Either sign, the flag or the sender's domain, is enough to send the mail to the stricter
    // rules for own mail.
    if (!kopf.eigene && !profile.istEigeneDomain(kopf.von))
        return fremdeMail(kopf, profile);
    return eigeneMail(kopf, profile);
}

bool eigenerAbsenderGeprueft(const QString& von, const QString& pruefung, const MailProfile& profile)
{
    // The address is lower-cased before the lookup, so the profile's senders have to be stored in
    // lower case to be found.
    if (!profile.services || !profile.services->senders.contains(von.toLower()))
        return false;
    QString collapsed = pruefung;
    collapsed.replace(mehrfachLeer(), QStringLiteral(" "));
    const bool builtIn = *profile.services == MailProfile::harniskServices();
    // `own` is a local of the whole function because `checks` may refer to it until the return.
    // For the built-in service it stays empty and `checks` refers to the cached pair.
    const CompiledChecks own = builtIn ? CompiledChecks{} : eigenePruefung(*profile.services);
    const CompiledChecks& checks = builtIn ? harniskPruefung() : own;
    // All three have to hold. The value is trimmed for the first because that pattern is anchored,
    // and a leading space would make it fail.
    return foundIn(vonGoogle(), collapsed.trimmed()) && foundIn(checks.dmarc, collapsed)
        && foundIn(checks.dkim, collapsed);
}

QString domainVon(const QString& address)
{
    const QStringList pieces = address.toLower().split(u'@');
    if (pieces.size() < 2)
        return {};
    const QStringList labels = pieces.at(1).split(u'.');
    return lastWords(labels, 2).join(u'.');
}

// Digits and punctuation become spaces before the split, so running numbers do not tell two
// subjects apart: "Build #412 done" gives "build", "done". A digit inside a word splits it,
// "v2beta" gives "v" and "beta".
QStringList worte(const QString& text)
{
    QString letters = text.toLower();
    letters.replace(nichtWort(), QStringLiteral(" "));
    return letters.split(mehrfachLeer(), Qt::SkipEmptyParts);
}

bool wiederkehrend(const QString& betreff, const QStringList& frueher, int mindestens)
{
    const QStringList words = worte(betreff);
    const QStringList anfang = firstWords(words, 3);
    const QStringList ende = lastWords(words, 3);
    int hits = 0;
    for (const QString& earlier : frueher) {
        const QStringList other = worte(earlier);
        // "Backup 17 completed on alpha" and "Backup 16 completed on beta" share "backup completed
        // on", which is one hit; matching at both ends still counts once. Earlier subjects with
        // fewer than two words are ignored, as they say too little.
        if (other.size() >= 2 && (firstWords(other, 3) == anfang || lastWords(other, 3) == ende))
            ++hits;
    }
    return hits >= mindestens;
}

} // namespace tavrin::mail
