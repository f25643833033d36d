#pragma once

// "App Permissions": which app may do what (FreigabenRows): four protection tiles, the apps
// worth a look (new, of dormant projects, gone), the permissions grouped by service behind
// folds, a fresh check, and taking back one app's permissions or those of every gone app after a
// question. Updated in place as the scan and the revocations change; a first visit without a
// report starts the check.

#include "Tavrin/Hygiene/Views/FreigabenRows.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QPushButton;

namespace tavrin {

class DetailPage;
class HygieneStore;
class LinkButton;
class RowListView;
class WibbeltStore;

class FreigabenPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreigabenPage)

public:
    FreigabenPage(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent = nullptr);

    RowListView& list() const { return *m_list; }
    LinkButton& checkButton() const { return *m_check; }
    QString when() const { return m_when; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FreigabenRows::Inputs inputs() const;
    void runAction(const QString& key, const QString& action);
    void confirm(const FreigabenRows::Target& target);
    void confirmAll(const std::vector<Freigaben::App>& apps);
    void showTiles(const Freigaben::Status& status);

    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DetailPage* m_page;
    LinkButton* m_check;
    QWidget* m_tiles;
    std::vector<QPushButton*> m_tileButtons;
    QWidget* m_unreadable;
    QWidget* m_closing;
    RowListView* m_list;
    QSet<QString> m_open;
    QString m_when;
    QPointer<QWidget> m_question;
};

} // namespace tavrin
