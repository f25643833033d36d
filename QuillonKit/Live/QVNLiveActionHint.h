#pragma once

// The short text that tells the tester what the testing service is doing ("Claude taps: Save"),
// shown by the tester overlay while there is one; the live link's controller holds the one the
// application shows. Each new hint replaces the text and keeps it
// 1.8 seconds from then. GUI thread.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tavrin::quillon {

class QVNLiveActionHint final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds showFor{1800};

    explicit QVNLiveActionHint(QObject* parent = nullptr);

    const std::optional<QString>& text() const { return m_text; }
    void show(const QString& text);

    // The texts, in the kit's language of the moment.
    static QString tapText(const QString& label);
    static QString typeText(const QString& fieldLabel);
    static QString scrollText(const QString& direction);
    static QString backText();

Q_SIGNALS:
    void textChanged();

private:
    void clear();

    std::optional<QString> m_text;
    QTimer m_hide;
};

} // namespace tavrin::quillon
