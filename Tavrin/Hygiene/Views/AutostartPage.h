#pragma once

// "Autostart": what starts on its own on this machine, sorted into what deserves a look
// (AutostartRows), with a check, each entry's file shown in the file manager, and an entry the
// user may switch off for themselves turned off after a question. A first visit without a report
// starts the check. Updated in place as the scan changes.

#include "Tavrin/Hygiene/Autostart.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

class DetailPage;
class HygieneStore;
class LinkButton;
class RowListView;
class WibbeltStore;

class AutostartPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutostartPage)

public:
    AutostartPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent = nullptr);

    RowListView& list() const { return *m_list; }
    LinkButton& checkButton() const { return *m_check; }
    QString when() const;
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runAction(const QString& key, const QString& action);
    void confirmTurnOff(const Autostart::Job& job);

    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DetailPage* m_page;
    LinkButton* m_loginItems;
    LinkButton* m_check;
    QWidget* m_intro;
    QWidget* m_closing;
    RowListView* m_list;
    QString m_when;
    QPointer<QWidget> m_question;
};

} // namespace tavrin
