#pragma once

#include "exercises/column/ColumnInspectorSettingsN.h"

// Inspector settings of "Written subtractions (N)" items.
class WrittenSubtractionNInspectorSettings : public ColumnInspectorSettingsN {
public:
    WrittenSubtractionNInspectorSettings() { Constructor(); }
};
