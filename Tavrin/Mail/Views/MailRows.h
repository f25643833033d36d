#pragma once

// The rows of the mail list: the accounts' problems, the search hits or the proposed to-dos
// and the folds of the overview (Reply Needed, Money and Deadlines, New, Notices, Can Go), one row per
// conversation, each fold open or closed as the user left it; with mail off or no account a line that leads to the mail
// settings. Follows the slice's headers and search, the configuration and the selection.

#include "MailKit/MailAktion.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <functional>

namespace tavrin {

class MailProposalSection;
class MailStore;
class WibbeltStore;
struct MailSettings;

class MailRows final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailRows)

public:
    explicit MailRows(WibbeltStore& store, MailStore& mail, QWidget* parent = nullptr);

    // The lines for the slice's state under the settings, in order; `proposals` are the open
    // ones, of which the first eight show unless `showAll`. `open` tells which folds ("mail.proposals",
    // "mail.reply", "mail.money", "mail.new", "mail.notices", "mail.go") are open; without it, their defaults.
    static std::vector<ListRow> linesOf(const MailState& state, const MailSettings& settings,
                                        const std::vector<mail::MailVorschlag>& proposals = {}, bool showAll = false,
                                        const std::function<bool(const QString&)>& open = {});
    // Notices and Can Go start closed, the others open; the user's choice is kept under "fold.<key>".
    static bool foldOpenByDefault(const QString& key);
    static QString foldPreference(const QString& key);
    static bool foldOpen(const QString& key);
    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    // A click on a fold's heading opens or closes it, and keeps that.
    void clickedLine(const QModelIndex& index);
    void chosen(const QString& key, const QString& action);
    std::vector<mail::MailVorschlag> openProposals() const;
    // Done or Delete from the row of the mail with this id ("konto:uid").
    void actOnMail(const QString& id, mail::MailAktion aktion);

    WibbeltStore& m_store;
    MailStore& m_mail;
    MailProposalSection* m_proposals; // "Could Be To-Dos", a child
};

} // namespace tavrin
