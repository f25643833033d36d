#pragma once

// The sheet in which the tester types a note to the service side about the screen just
// captured. Cancel hands back nothing; Send hands back the text as typed (empty too).

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavrin::quillon {

class QVNLiveNoteSheet final : public QWidget {
    Q_OBJECT
public:
    explicit QVNLiveNoteSheet(std::function<void(std::optional<QString>)> onDone, QWidget* parent = nullptr);

    static QString title();

private:
    void finish(std::optional<QString> result);

    std::function<void(std::optional<QString>)> m_onDone;
    QLineEdit* m_text;
};

} // namespace tavrin::quillon
