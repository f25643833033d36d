#pragma once

// The page that keeps one mail as a note in the notes vault ("mail:brain:<konto>:<uid>"): the
// user confirms the title, the key points (the AI may suggest them, after the page named who
// receives the text), the project and whether the check from the verify page goes along.
// Nothing is written before "Save to Merkwarte"; neither the mail's text nor its sender goes
// into the note.

#include "MailKit/MailVolltext.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class DetailPage;
class KitLabel;
class MailProjectChoice;
class MailStore;
class PartSlot;
class WibbeltStore;

class MailBrainPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailBrainPage)

public:
    MailBrainPage(WibbeltStore& store, MailStore& mail, QString konto, qint64 uid, QWidget* parent = nullptr);

    // What the disclosure under the form says goes into the vault.
    static QString goesInto(bool withCheck);
    // Whether a title and points like these may be saved.
    static bool canSave(const QString& title, const QString& points);

    const std::optional<QString>& saved() const { return m_saved; }

Q_SIGNALS:
    // A suggestion or a save ended, with its result or its problem.
    void stepEnded();

private:
    void refresh();
    QWidget* form(const mail::MailVolltext& mail);
    QCoro::Task<> load();
    QCoro::Task<> suggest(mail::MailVolltext mail);
    QCoro::Task<> save();
    QString check() const;
    QString key() const;
    void updateForm();

    WibbeltStore& m_store;
    MailStore& m_mail;
    QString m_konto;
    qint64 m_uid;
    std::optional<mail::MailVolltext> m_loaded;
    std::optional<QString> m_problem;
    std::optional<QString> m_project;
    bool m_guessed = false;
    bool m_suggesting = false;
    bool m_saving = false;
    std::optional<QString> m_saved;
    std::optional<QString> m_formProblem;
    QString m_title; // typed before the form was there, or taken from the subject
    DetailPage* m_page = nullptr;
    PartSlot* m_content = nullptr;
    // Inside the form, which is replaced when the page moves on.
    QPointer<QLineEdit> m_titleField;
    QPointer<QPlainTextEdit> m_points;
    QPointer<QCheckBox> m_withCheck;
    QPointer<QPushButton> m_suggest;
    QPointer<KitLabel> m_disclosure;
    QPointer<KitLabel> m_problemLine;
    QPointer<QPushButton> m_saveButton;
    QPointer<MailProjectChoice> m_choice;
};

} // namespace tavrin
