#pragma once

// The sheet in which the owner writes or clears their description of the project. Saving
// hands the working text to the host and waits: the sheet closes only once the host says the
// description is stored; a failed write keeps it open with the text and says so.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class IntentEditor final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntentEditor)
public:
    IntentEditor(const QString& name, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The warning after a failed write; empty otherwise.
    QString warning() const;

    // The host's answer to saveRequested(): stored closes the sheet, otherwise it stays open
    // with the text and the warning.
    void finishSaving(bool stored);

Q_SIGNALS:
    void saveRequested(const QString& text);

private:
    QPlainTextEdit* m_field;
    QLabel* m_warning;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace tavrin
