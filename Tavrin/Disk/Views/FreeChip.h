#pragma once
// Where one line stands in the removal queue, as a small tinted capsule: waiting, removing,
// freed, in the Trash, skipped or cancelled.
#include <QWidget>

namespace tavrin {

class KitLabel;
struct FreeState;

class FreeChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeChip)

public:
    explicit FreeChip(const FreeState& state, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitLabel* m_label;
};

} // namespace tavrin
