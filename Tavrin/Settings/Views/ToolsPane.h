#pragma once

// The Tools section: its heading, then the tool check.

#include "Tavrin/Process/ToolCheck.h"

#include <QWidget>

namespace tavrin {

class ToolCheckBlock;

class ToolsPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolsPane)

public:
    explicit ToolsPane(ToolCheck::Environment environment = ToolCheck::Environment::current(),
                       QWidget* parent = nullptr);

    ToolCheckBlock& block() const { return *m_block; }

private:
    ToolCheckBlock* m_block;
};

} // namespace tavrin
