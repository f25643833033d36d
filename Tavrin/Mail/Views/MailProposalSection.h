#pragma once

// "Could Be To-Dos": the mail's open to-do proposals as a fold of rows, each with "To-Do" and
// "Not a To-Do" and what the local check and the AI found, the first eight unless the user
// asked for all ("Show All N"), then "Look Into These…" and "Undo Not a To-Do". The fold stays
// as the user left it (open at first). The mail list shows it above its folds, the to-do list
// below "New To-Do…"; it follows the proposals, the to-dos and the mail switch.

#include "MailKit/MailVorschlag.h"
#include "Tavrin/Mail/MailState.h"
#include "Tavrin/MainWindow/Views/ListRowSection.h"

namespace tavrin {

class MailStore;
class WibbeltStore;

class MailProposalSection final : public ListRowSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailProposalSection)

public:
    // A row selects its mail's page, in whichever list it stands.
    MailProposalSection(WibbeltStore& store, MailStore& mail, QObject* parent = nullptr);

    // The fold's key; its open state is kept under "fold." and the key.
    static QString foldKey();
    // The section's lines for the open `proposals`, the first eight unless `showAll`, only the
    // heading while folded; none with no proposal and no dismissal to undo.
    static std::vector<ListRow> linesOf(const std::vector<mail::MailVorschlag>& proposals, const MailState& state,
                                        bool showAll, bool open);

    bool showAll() const { return m_showAll; }
    std::vector<ListRow> lines() const override;
    bool act(const QString& key, const QString& action) override;
    bool clicked(const QString& key) override;
    void shown() override;

private:
    WibbeltStore& m_store;
    MailStore& m_mail;
    bool m_showAll = false;
};

} // namespace tavrin
