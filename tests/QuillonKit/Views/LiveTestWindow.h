#pragma once

// A host window for the live link's tests, every widget at a fixed place: buttons "Move to
// Trash", "Save" and "Zurück", the kit's own panel (objectName "qvn_...") with a button and a
// field, two fields of the host, and a 1,000-point column in a 400-point scroll area. The host's
// own controls, and its background, are marked as only showing: what the tests here press is
// within the live link's reach, and the deny words are what stands in the way.

#include "common/LiveReach.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace tavrin::quillon::kittest {

class LiveTestWindow final : public QWidget {
public:
    LiveTestWindow()
    {
        setWindowTitle(QStringLiteral("Host"));
        resize(640, 700);
        liveReach::markShows(this);
        trash = button(QStringLiteral("Move to Trash"), QRect(10, 10, 140, 30));
        save = button(QStringLiteral("Save"), QRect(160, 10, 100, 30));
        back = button(QStringLiteral("Zurück"), QRect(270, 10, 100, 30));

        name = field(QStringLiteral("Name"), QRect(10, 60, 200, 28));
        reason = field(QStringLiteral("Sign out reason"), QRect(220, 60, 200, 28));

        ownPanel = new QWidget(this);
        ownPanel->setObjectName(QStringLiteral("qvn_feedback_overlay"));
        ownPanel->setGeometry(450, 10, 180, 100);
        ownButton = new QPushButton(QStringLiteral("Report a bug"), ownPanel);
        ownButton->setGeometry(10, 10, 160, 30);
        ownField = new QLineEdit(ownPanel);
        ownField->setAccessibleName(QStringLiteral("Note"));
        ownField->setGeometry(10, 50, 160, 28);

        area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setGeometry(10, 120, 300, 400);
        auto* column = new QWidget;
        column->setFixedSize(280, 1000);
        for (int row = 0; row < 10; ++row) {
            auto* label = new QLabel(QStringLiteral("Row %1").arg(row + 1), column);
            label->setGeometry(5, row * 100 + 5, 200, 20);
        }
        area->setWidget(column);
    }

    // A window-modal sheet over the window, shown.
    QDialog* openSheet(const QString& title)
    {
        auto* sheet = new QDialog(this);
        sheet->setWindowTitle(title);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->show();
        return sheet;
    }

    QPushButton* trash = nullptr;
    QPushButton* save = nullptr;
    QPushButton* back = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* reason = nullptr;
    QWidget* ownPanel = nullptr;
    QPushButton* ownButton = nullptr;
    QLineEdit* ownField = nullptr;
    QScrollArea* area = nullptr;

private:
    QPushButton* button(const QString& text, const QRect& place)
    {
        auto* made = new QPushButton(text, this);
        made->setGeometry(place);
        liveReach::markShows(made);
        return made;
    }
    QLineEdit* field(const QString& label, const QRect& place)
    {
        auto* made = new QLineEdit(this);
        made->setAccessibleName(label);
        made->setGeometry(place);
        liveReach::markShows(made);
        return made;
    }
};

} // namespace tavrin::quillon::kittest
