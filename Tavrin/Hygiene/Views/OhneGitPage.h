#pragma once

// One folder without Git: that the program cannot tell how alive it is, when it last changed,
// and a way to show it in the file manager. A path outside the watch folders opens nothing.

#include <QString>
#include <QWidget>

namespace tavrin {

class DetailPage;
class HygieneStore;
class LinkButton;
class WibbeltStore;

class OhneGitPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OhneGitPage)

public:
    OhneGitPage(WibbeltStore& store, HygieneStore& hygiene, QString path, QWidget* parent = nullptr);

    QString when() const { return m_when; }
    LinkButton& showButton() const { return *m_show; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    QString m_path;
    bool m_allowed;
    DetailPage* m_page;
    LinkButton* m_show;
    QString m_when;
};

} // namespace tavrin
