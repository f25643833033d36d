#pragma once

// What the daily briefing says, apart from how it looks: the greeting, the money lines, whether
// there is nothing new ("quiet"), and its rows with their icons and what each opens.

#include "QuillonKit/Money/QVNMoneyDigest.h"
#include "QuillonKit/Overlay/QVNBriefingAction.h"
#include "QuillonKit/Overlay/QVNBugNews.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct QVNBriefingContent {
    struct Row {
        QString icon; // a symbol name: "checkmark.seal", "envelope", ...
        QString text;
        QVNBriefingAction action = QVNBriefingAction::notifications;
        bool operator==(const Row&) const = default;
    };

    std::vector<QVNBugNews> bugNews;
    int unreadMessages = 0;
    int retests = 0;
    int openChecklistTasks = 0;

    static QString greeting(const std::optional<QString>& handle);
    // The header first ("Your money", with the play-money note), then the amounts.
    static QStringList moneyLines(const QVNMoneyDigest& digest);
    static QString loadingLine();
    static QString quietLine();
    static QString goTitle();

    bool isQuiet(const std::optional<QVNMoneyDigest>& digest) const;
    std::vector<Row> rows(const std::optional<QVNMoneyDigest>& digest) const;

private:
    QString messagesText(int extra) const;
};

} // namespace tavrin::quillon
