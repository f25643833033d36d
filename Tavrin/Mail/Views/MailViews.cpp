/*
 * Registers mail with the main window's registry, from one entry point that attaches the MailStore
 * slice and hands references to it and to the shared WibbeltStore to factories and callbacks.
 * Those run later, when a list, page, badge or settings pane is wanted, and read the slice's
 * settings and state at that moment. A page is chosen by parsing the route text into a
 * MailSelection and switching on its kind.
 */
#include "Tavrin/Mail/Views/MailViews.h"

#include "Tavrin/Mail/MailBridge.h"
#include "Tavrin/Mail/MailSelection.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailAIPage.h"
#include "Tavrin/Mail/Views/MailBrainPage.h"
#include "Tavrin/Mail/Views/MailCalloutPage.h"
#include "Tavrin/Mail/Views/MailComposePage.h"
#include "Tavrin/Mail/Views/MailList.h"
#include "Tavrin/Mail/Views/MailPage.h"
#include "Tavrin/Mail/Views/MailProposalSection.h"
#include "Tavrin/Mail/Views/MailRunsPage.h"
#include "Tavrin/Mail/Views/MailSenderPage.h"
#include "Tavrin/Mail/Views/MailSettingsPane.h"
#include "Tavrin/Mail/Views/MailSortPage.h"
#include "Tavrin/Mail/Views/MailTodoReviewPage.h"
#include "Tavrin/Mail/Views/MailVerifyPage.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

MainListEntry mailList(WibbeltStore& store, MailStore& mail)
{
    MainListEntry entry;
    entry.section = SidebarSection::Mail;
    // The entry's lambdas hold references, not copies, so both stores have to outlive the
    // registered entry.
    entry.widget = [&store, &mail]() -> QWidget* { return new MailList(store, mail); };
    // The badge counts the conversations that wait for a reply.
    entry.text = [&mail](const QDateTime&) {
        ListText text;
        // With mail disabled the badge stays absent, and count() gives none for zero either. The
        // subtitle is never set here, so the catalogue's own one shows.
        if (mail.settings().enabled)
            text.badge = listBadges::count(qsizetype(mail.state().overview.antwort.size()));
        return text;
    };
    // Unlike the badge, this count doesn't look at whether mail is enabled.
    entry.rowCount = [&mail](const QDateTime&) { return qsizetype(mail.state().koepfe.size()); };
    entry.watch.store(StoreAspect::Config).slice(&MailStore::headersChanged);
    // Sort… and New Draft once mail has an account.
    entry.headerActions = [&store, &mail]() -> std::vector<HeaderAction> {
        const MailSettings& settings = mail.settings();
        if (!settings.enabled || settings.accounts.empty())
            return {};
        return {HeaderAction::selecting(store, QStringLiteral("Sort…"),
                                        MainRoute::of(RouteKind::Mail, QStringLiteral("sort"))),
                HeaderAction::selecting(store, QStringLiteral("New Draft"),
                                        MainRoute::of(RouteKind::Mail, QStringLiteral("new")))};
    };
    return entry;
}

} // namespace

void registerMailViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // Attached before anything is registered: every lambda below captures this reference, and the
    // list's watch on headersChanged connects only if the slice is found when ListWatch::connect
    // runs.
    MailStore& mail = registry.attachSlice<MailStore>();
    registry.lists().add(MainList::Mail, mailList(store, mail));
    registry.ports().setMailShown([&mail] { return mail.settings().enabled; });
    // The to-do list offers the mail's proposed to-dos below its own.
    registry.lists().addRowSection(MainList::Todos, [&store, &mail](QObject* parent) -> ListRowSection* {
        return new MailProposalSection(store, mail, parent);
    });
    registry.pages().add(RouteKind::Mail, [&store, &mail](const QString& route) -> QWidget* {
        // Text that doesn't parse gives a null page, as does a parsed kind that none of the
        // branches below takes.
        const auto selection = MailSelection::parse(route);
        if (!selection)
            return nullptr;
        if (selection->kind == MailSelection::Kind::callout)
            return new MailCalloutPage(store, mail, selection->konto, selection->uid);
        if (selection->kind == MailSelection::Kind::from)
            return new MailSenderPage(store, mail, selection->address);
        if (selection->kind == MailSelection::Kind::ai)
            return new MailAIPage(store, mail, selection->konto, selection->uid);
        // Replying and writing anew share one page: a reply passes the account and uid of the
        // message it answers, a new draft passes nullopt.
        if (selection->kind == MailSelection::Kind::reply)
            return new MailComposePage(store, mail, MailComposePage::Reply{selection->konto, selection->uid});
        if (selection->kind == MailSelection::Kind::compose)
            return new MailComposePage(store, mail, std::nullopt);
        if (selection->kind == MailSelection::Kind::sort)
            return new MailSortPage(store, mail);
        if (selection->kind == MailSelection::Kind::runs)
            return new MailRunsPage(store, mail);
        if (selection->kind == MailSelection::Kind::todos)
            return new MailTodoReviewPage(store, mail);
        if (selection->kind == MailSelection::Kind::brain)
            return new MailBrainPage(store, mail, selection->konto, selection->uid);
        if (selection->kind == MailSelection::Kind::verify)
            return new MailVerifyPage(store, mail, selection->konto, selection->uid);
        // Checked last so that a kind without a branch of its own is refused instead of being
        // opened as a message.
        if (selection->kind != MailSelection::Kind::read)
            return nullptr;
        return new MailPage(store, mail, selection->konto, selection->uid);
    });
    // Neither load is awaited. QCoro starts a coroutine at once and lets it run on after its Task
    // is gone, so the locals may go out of scope while the loads are still under way.
    registry.steps().addStart([&mail] {
        QCoro::Task<> actions = mail.actions().loadActions();
        QCoro::Task<> runs = mail.sortPlan().loadRuns();
    });
    registry.settingsPanes().add(MailSettingsPane::section(), [&store, &mail] {
        return new MailSettingsPane(store, mail, MailSettingsPane::section());
    });
    registry.bridge().add(mailBridge);
}

} // namespace tavrin
