#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "layout/KindRenderer.h"
#include "model/KindOperations.h"

class InspectorSettingsClass;

// The table of all item kinds, one row per kind, and the lists that are made
// from it: the item library, the names of the kinds in the worksheet list,
// the defaults, the fillings, the settings classes of the inspector and the
// renderers of the layout.
namespace ItemKinds {

struct Kind {
    // The fixed key that names the kind in the row record and the document.
    std::string_view Key;
    // Its name in the item library and the worksheet list, from the table of
    // interface texts.
    std::string (*ShownName)(const std::string& language) = nullptr;
    // The settings of a new item.
    KindDefaults Defaults;
    // Four new tasks from the kind's generator; null for the layout items,
    // which have none.
    Filling Fill = nullptr;
    // A new object of the kind's inspector settings class.
    std::shared_ptr<InspectorSettingsClass> (*Settings)() = nullptr;
    // How the layout sizes and draws its rows; its role tells an exercise
    // kind from the layout items.
    KindRenderer Renderer;
};

// Every kind, in the order of the item library.
std::span<const Kind> All();
// The kind whose key equals key without regard to case; null for none.
const Kind* Find(std::string_view key);

// The keys of All, in its order.
std::span<const std::string_view> Keys();
bool IsLayoutItem(std::string_view key);
bool IsExerciseKind(std::string_view key);
// The kind's name as the worksheet list shows it, in the current language;
// empty for a key no kind has.
std::string ShownName(std::string_view key);

// The renderer of the kind named by key; null for none.
const KindRenderer* FindRenderer(std::string_view key);

// The kinds as the item operations and the layout reach them.
inline constexpr KindOperations Operations{
    .AddSettings = AddSettings,
    .Text_Add = Text_Add,
    .Group_Add = Group_Add,
    .GenerateTasks = GenerateTasks,
};
inline constexpr KindRendering Rendering{.Find = FindRenderer};

}  // namespace ItemKinds
