#pragma once

// The top of a detail page: a short status word, the title and an optional line under it.

#include "Tavrin/Analyses/Views/FontRoles.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace tavrin {

class DetailHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailHeader)

public:
    explicit DetailHeader(QWidget* parent = nullptr);

    void set(const QString& when, const QString& title, const std::optional<QString>& meta);
    QString when() const;
    QString title() const;
    std::optional<QString> meta() const;

private:
    QLabel* m_when;
    QLabel* m_title;
    QLabel* m_meta;
    FontRoles m_fonts;
};

} // namespace tavrin
