#pragma once

// Every Qt message written while it lives, with its type, category and text, debug included:
// for tests that check what reaches the log and at which level. Earlier handlers still see
// each message.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace tavrin::test {

class CapturedMessages final {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    CapturedMessages();
    ~CapturedMessages();
    Q_DISABLE_COPY_MOVE(CapturedMessages)

    // Whether a message holding `part` was written at debug level, or at info level or above.
    bool atDebug(const QString& part) const;
    bool atInfoOrAbove(const QString& part) const;
    // How many messages at info level or above held `part`.
    qsizetype countAtInfoOrAbove(const QString& part) const;
};

} // namespace tavrin::test
