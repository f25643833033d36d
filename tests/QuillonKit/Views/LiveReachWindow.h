#pragma once

// A host window with what a live action must leave alone: a watched-folders list under its
// heading, whose rows carry a harmless "Watch code" switch, an advisor's consent switch and a "−"
// button that removes the row at once (item widgets the accessibility tree does not see),
// a "Move to Trash" button with a harmless accessible name, icon buttons named only by tool tip,
// description or object name, a list item whose tool tip names a clean-up, a consent switch, a
// group of switches and a field marked together, a switch's text beside it that flips it, a
// password field and a private address marked secret, a button that sends at once drawn over a
// harmless one and letting presses through, and buttons that open a menu and a modal dialog.
// These are marked as only showing (but for what an area holds): the deny words and the areas
// are what stands in their way. Below them what is out of reach by default: a "Publish" button
// and a "Landing address" field made without the mark, beside a "Report" button marked so whose
// tool tip says more; a list named "Mail accounts" marked as sending, whose row holds "Send
// draft"; and a list marked as showing whose rows paint a part that acts at their right end.

#include "common/LiveReach.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace tavrin::quillon::kittest {

class LiveReachWindow final : public QWidget {
public:
    LiveReachWindow()
    {
        setWindowTitle(QStringLiteral("Settings"));
        resize(640, 700);
        heading = new QLabel(QStringLiteral("Watched Folders"), this);
        heading->setGeometry(10, 400, 200, 24);
        folders = new QListWidget(this);
        folders->setGeometry(10, 430, 620, 90);
        for (const QString& name : {QStringLiteral("Portfolio"), QStringLiteral("Clients")})
            addFolder(name);

        trash = button(QStringLiteral("Move to Trash"), QRect(330, 10, 140, 30));
        trash->setAccessibleName(QStringLiteral("Keep"));
        tipOnly = icon(QRect(480, 10, 30, 30));
        tipOnly->setToolTip(QStringLiteral("Discard this draft"));
        described = icon(QRect(520, 10, 30, 30));
        described->setAccessibleDescription(QStringLiteral("Quit the program"));
        named = icon(QRect(560, 10, 30, 30));
        named->setObjectName(QStringLiteral("resetAllSettings"));

        drafts = new QListWidget(this);
        drafts->setGeometry(330, 50, 300, 50);
        liveReach::markShows(drafts);
        liveReach::markShows(folders);
        auto* old = new QListWidgetItem(QStringLiteral("Old drafts"), drafts);
        old->setToolTip(QStringLiteral("Clean Up old drafts"));

        vault = new QCheckBox(QStringLiteral("Write status into project notes"), this);
        vault->setGeometry(10, 110, 300, 24);
        liveReach::markConsent(vault);
        access = new QWidget(this);
        access->setGeometry(10, 140, 300, 60);
        liveReach::markConsent(access);
        rules = new QCheckBox(QStringLiteral("Let the advisor read the rules"), access);
        rules->setGeometry(0, 0, 300, 24);
        advisorNote = new QLineEdit(access);
        advisorNote->setAccessibleName(QStringLiteral("Advisor note"));
        advisorNote->setGeometry(0, 30, 300, 26);
        // A switch's text set beside it, which flips it, as the settings' wrapped switches do.
        vaultText = new QLabel(QStringLiteral("Notes vault"), this);
        vaultText->setGeometry(320, 110, 120, 24);
        liveReach::pressesOn(vaultText, vault);

        // A large harmless button with a small one drawn over it that lets presses through, as a
        // disabled button whose holder takes the press: the small one sends at once.
        open = button(QStringLiteral("Open"), QRect(330, 300, 200, 80));
        sendNow = new QToolButton(this);
        sendNow->setText(QStringLiteral("Send Now"));
        sendNow->setGeometry(340, 310, 60, 30);
        sendNow->setAttribute(Qt::WA_TransparentForMouseEvents);
        liveReach::mark(sendNow, liveReach::Mark::sends);

        token = field(QStringLiteral("Cloudflare API token"), QRect(10, 210, 300, 28));
        token->setEchoMode(QLineEdit::Password);
        token->setText(QStringLiteral("stored-token"));
        webhook = field(QStringLiteral("Display webhook"), QRect(10, 250, 300, 28));
        webhook->setText(QStringLiteral("https://hooks.example/private"));
        liveReach::markSecret(webhook);
        note = field(QStringLiteral("Note"), QRect(330, 210, 300, 28));

        more = button(QStringLiteral("More"), QRect(330, 250, 100, 30));
        menu = new QMenu(more);
        menu->addAction(QStringLiteral("Copy Path"));
        more->setMenu(menu);
        asks = button(QStringLiteral("Choose…"), QRect(440, 250, 100, 30));
        addOutOfReachByDefault();
        QObject::connect(asks, &QPushButton::clicked, this, [this] {
            QDialog question(this);
            question.setWindowTitle(QStringLiteral("Choose"));
            dialog = &question;
            question.exec();
        });
    }

    // Made without a mark, or marked as only showing beside what acts.
    void addOutOfReachByDefault()
    {
        publish = new QPushButton(QStringLiteral("Publish"), this);
        publish->setGeometry(10, 550, 120, 30);
        QObject::connect(publish, &QPushButton::clicked, this, [this] { ++presses; });
        report = button(QStringLiteral("Report"), QRect(140, 550, 120, 30));
        report->setToolTip(QStringLiteral("Opens the yearly summary"));
        landing = new QLineEdit(this);
        landing->setAccessibleName(QStringLiteral("Landing address"));
        landing->setGeometry(270, 550, 200, 28);
        QObject::connect(landing, &QLineEdit::returnPressed, this, [this] { ++presses; });

        mail = new QListWidget(this);
        mail->setAccessibleName(QStringLiteral("Mail accounts"));
        mail->setGeometry(10, 590, 300, 70);
        liveReach::mark(mail, liveReach::Mark::sends);
        auto* item = new QListWidgetItem(mail);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(new QLabel(QStringLiteral("ada@example.org")));
        sendDraft = new QPushButton(QStringLiteral("Send draft"));
        liveReach::markShows(sendDraft);
        QObject::connect(sendDraft, &QPushButton::clicked, this, [this] { ++presses; });
        layout->addWidget(sendDraft);
        item->setSizeHint(QSize(290, 36));
        mail->setItemWidget(item, row);

        painted = new QListWidget(this);
        painted->setGeometry(330, 590, 300, 70);
        new QListWidgetItem(QStringLiteral("Inbox"), painted);
        liveReach::markShows(painted, [this](QPoint local) {
            return painted->viewport()->mapFrom(painted, local).x() >= painted->viewport()->width() - paintedPart;
        });
    }

    // The "−" button of the folder row `row`.
    QToolButton* removeButton(int row) const
    {
        return folders->itemWidget(folders->item(row))->findChild<QToolButton*>();
    }
    // The folder row's switch whose text begins with `text`.
    QCheckBox* rowSwitch(int row, const QString& text) const
    {
        for (QCheckBox* box : folders->itemWidget(folders->item(row))->findChildren<QCheckBox*>()) {
            if (box->text().startsWith(text))
                return box;
        }
        return nullptr;
    }

    QLabel* heading = nullptr;
    QListWidget* folders = nullptr;
    QPushButton* trash = nullptr;
    QToolButton* tipOnly = nullptr;
    QToolButton* described = nullptr;
    QToolButton* named = nullptr;
    QListWidget* drafts = nullptr;
    QCheckBox* vault = nullptr;
    QWidget* access = nullptr;
    QCheckBox* rules = nullptr;
    QLineEdit* advisorNote = nullptr;
    QLabel* vaultText = nullptr;
    QPushButton* open = nullptr;
    QToolButton* sendNow = nullptr;
    QLineEdit* token = nullptr;
    QLineEdit* webhook = nullptr;
    QLineEdit* note = nullptr;
    QPushButton* more = nullptr;
    QMenu* menu = nullptr;
    QPushButton* asks = nullptr;
    QPointer<QDialog> dialog;
    QPushButton* publish = nullptr;
    QPushButton* report = nullptr;
    QLineEdit* landing = nullptr;
    QListWidget* mail = nullptr;
    QPushButton* sendDraft = nullptr;
    QListWidget* painted = nullptr;
    // The width of the part each of painted's rows paints at its right end.
    static constexpr int paintedPart = 60;
    // Every press any of the window's own controls took.
    int presses = 0;

private:
    void addFolder(const QString& name)
    {
        auto* item = new QListWidgetItem(folders);
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(new QLabel(QStringLiteral("~/") + name));
        auto* watch = new QCheckBox(QStringLiteral("Watch code"));
        liveReach::markShows(watch);
        layout->addWidget(watch);
        auto* advisor = new QCheckBox(QStringLiteral("Advisor may read ") + name);
        liveReach::markConsent(advisor);
        layout->addWidget(advisor);
        auto* remove = new QToolButton;
        liveReach::markShows(remove);
        remove->setText(QStringLiteral("−"));
        remove->setAccessibleName(QStringLiteral("Remove ") + name + QStringLiteral(" from Watched Folders"));
        remove->setToolTip(QStringLiteral("Remove from Watched Folders"));
        layout->addWidget(remove);
        item->setSizeHint(QSize(600, 36));
        folders->setItemWidget(item, row);
        QObject::connect(remove, &QToolButton::clicked, folders, [this, item] { delete item; });
    }
    QPushButton* button(const QString& text, const QRect& place)
    {
        auto* made = new QPushButton(text, this);
        made->setGeometry(place);
        liveReach::markShows(made);
        QObject::connect(made, &QPushButton::clicked, this, [this] { ++presses; });
        return made;
    }
    QToolButton* icon(const QRect& place)
    {
        auto* made = new QToolButton(this);
        liveReach::markShows(made);
        made->setText(QStringLiteral("·"));
        made->setGeometry(place);
        QObject::connect(made, &QToolButton::clicked, this, [this] { ++presses; });
        return made;
    }
    QLineEdit* field(const QString& label, const QRect& place)
    {
        auto* made = new QLineEdit(this);
        made->setAccessibleName(label);
        made->setGeometry(place);
        liveReach::markShows(made);
        QObject::connect(made, &QLineEdit::returnPressed, this, [this] { ++presses; });
        return made;
    }
};

} // namespace tavrin::quillon::kittest
