/*
 * Supplies the onboarding wording by handing QVNL10n::text an English and a German version of each
 * text. The functions keep no state and return plain strings, so a string a view has stored does
 * not follow a later change of language; the view has to call the function again. The order of the
 * two arguments matters: English comes first, German second.
 */
#include "QuillonKit/Access/OnboardingTexts.h"

#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon::onboardingTexts {

QString welcomeTitle()
{
    return QVNL10n::text(u"Welcome, tester! 👋", u"Willkommen! 👋");
}
QString welcomeText()
{
    // Neighbouring literals join into one string, so the space before a closing quote keeps two
    // words apart. The comma after "needed." is what separates the two languages.
    return QVNL10n::text(
        u"Use the app like you normally would. When something feels odd, broken or confusing, report it — every "
        u"confirmed find earns you points and money. No technical knowledge needed.",
        u"Nutze die App wie immer. Wenn sich etwas seltsam, kaputt oder verwirrend anfühlt, melde es — jeder "
        u"bestätigte Fund bringt dir Punkte und Geld. Technikwissen brauchst du nicht.");
}
QString firstPromise()
{
    return QVNL10n::text(u"Your reports go straight to the team", u"Deine Meldungen gehen direkt ans Team");
}
QString secondPromise()
{
    return QVNL10n::text(u"You are paid for validated testing time", u"Bestätigte Testzeit wird bezahlt");
}
QString notNow()
{
    return QVNL10n::text(u"Not now", u"Nicht jetzt");
}
QString haveInviteCode()
{
    return QVNL10n::text(u"I have an invite code", u"Ich habe einen Einladungscode");
}
QString inviteTitle()
{
    return QVNL10n::text(u"Enter your invite code", u"Einladungscode eingeben");
}
QString hint()
{
    return QVNL10n::text(u"You got it from the app's team or from your QuillonKit dashboard.",
                         u"Du hast ihn vom Team der App oder aus deinem QuillonKit-Dashboard.");
}
QString codePlaceholder()
{
    return QVNL10n::text(u"Invite code", u"Einladungscode");
}
// QVNOnboardingModel's failed state carries no cause, so one text has to serve each failed
// sign-in.
QString failure()
{
    return QVNL10n::text(u"That code didn't work — check it and try again.",
                         u"Der Code hat nicht funktioniert — prüfe ihn und versuch es nochmal.");
}
QString back()
{
    return QVNL10n::text(u"Back", u"Zurück");
}
QString signIn()
{
    return QVNL10n::text(u"Sign in", u"Anmelden");
}
QString signingIn()
{
    return QVNL10n::text(u"Signing in…", u"Melde an …");
}

} // namespace tavrin::quillon::onboardingTexts
