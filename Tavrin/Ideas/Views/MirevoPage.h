#pragma once

// The idea editor for one sender: header, picture column, the four sections behind their
// switch, and the footer with the account line and the send button; or, once sent or refused,
// its end state in their place. It edits the sender's fields in place and keeps no copy.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace tavrin {

class KitLabel;
class MirevoSender;

class MirevoPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MirevoPage)

public:
    // `choosePicture` asks the user for a picture file and answers its path, empty when none.
    MirevoPage(MirevoSender& sender, std::function<QString(QWidget&)> choosePicture, QWidget* parent = nullptr);

    // The note a label line shows: the excess and " too long" once the count passes the limit.
    static QString overLimitNote(int limit, qsizetype count);

private:
    QWidget* buildEditor();
    QWidget* buildHeader();
    QWidget* buildPictureColumn();
    QWidget* buildEditorColumn();
    QWidget* buildFooter();
    QWidget* buildProfile();
    QWidget* buildPitch();
    QWidget* buildLookingFor();
    QWidget* buildDetails();
    QWidget* endState();
    void refresh();
    void askDiscard();
    void askRewrite();

    QPointer<MirevoSender> m_sender;
    std::function<QString(QWidget&)> m_choosePicture;
    QStackedWidget* m_views = nullptr;
    QWidget* m_editor = nullptr;
    QWidget* m_end = nullptr;
    // What each refresh brings up to date with the sender.
    std::vector<std::function<void()>> m_updates;
};

} // namespace tavrin
