#pragma once

// A host window with what a live action must leave alone: a watched-folders list under its
// heading, whose rows carry a harmless "Watch code" switch, an advisor's consent switch and a "−"
// button that removes the row at once (item widgets the accessibility tree does not see),
// a "Move to Trash" button with a harmless accessible name, icon buttons named only by tool tip,
// description or object name, a list item whose tool tip names a clean-up, a consent switch, a
// group of switches and a field marked together, a switch's text beside it that flips it, a
// password field and a private address marked secret, a button that sends at once drawn over a
// harmless one and letting presses through, and buttons that open a menu and a modal dialog.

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
        resize(640, 540);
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
        QObject::connect(asks, &QPushButton::clicked, this, [this] {
            QDialog question(this);
            question.setWindowTitle(QStringLiteral("Choose"));
            dialog = &question;
            question.exec();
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
        layout->addWidget(watch);
        auto* advisor = new QCheckBox(QStringLiteral("Advisor may read ") + name);
        liveReach::markConsent(advisor);
        layout->addWidget(advisor);
        auto* remove = new QToolButton;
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
        QObject::connect(made, &QPushButton::clicked, this, [this] { ++presses; });
        return made;
    }
    QToolButton* icon(const QRect& place)
    {
        auto* made = new QToolButton(this);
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
        QObject::connect(made, &QLineEdit::returnPressed, this, [this] { ++presses; });
        return made;
    }
};

} // namespace tavrin::quillon::kittest
