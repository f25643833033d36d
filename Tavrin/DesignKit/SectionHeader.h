#pragma once

// A section's title followed by its role in a quieter tone: "Stack · what runs it".

#include <QWidget>

namespace tavrin {

class SectionHeader final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionHeader)
public:
    SectionHeader(const QString& title, const QString& role, QWidget* parent = nullptr);
};

} // namespace tavrin
