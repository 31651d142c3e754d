#pragma once

#include <array>
#include <string_view>

#include "layout/KindRenderer.h"

class MainWindowModel;

// The one table of the 22 item kinds the layout knows: how each is sized and
// drawn, and how many tasks an exercise row shows.
namespace KindRenderers {

const std::array<KindRenderer, 22>& All();
// The entry whose key equals key without regard to case, or null.
const KindRenderer* Find(std::string_view key);

// Tasks side by side in an exercise row: 2 in portrait "normal", 3 in
// portrait "compact" and landscape "normal", 4 in landscape "compact". Any
// layout mode other than "compact" counts as "normal".
int StandardTasksPerRow(const MainWindowModel& window);

}  // namespace KindRenderers
