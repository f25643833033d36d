#pragma once

// The value types the page text tables carry, declared once for the whole area.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/LineText.h"
#include "Tavrin/Usage/TokenSummary.h"
#include "tests/support/StdMetaTypes.h"

#include <QMetaType>

#include <optional>
#include <vector>

Q_DECLARE_METATYPE(std::optional<tavrin::LineText>)
Q_DECLARE_METATYPE(std::vector<tavrin::LineText>)
Q_DECLARE_METATYPE(std::optional<tavrin::ClaudeUsage::Limits>)
Q_DECLARE_METATYPE(std::optional<tavrin::ClaudeUsage::Summary>)
