#pragma once

#include "exercises/column/ColumnInspectorSettingsN.h"

// Inspector settings of "Written additions (N)" items.
class WrittenAdditionNInspectorSettings : public ColumnInspectorSettingsN {
public:
    WrittenAdditionNInspectorSettings() { Constructor(); }
};
