#pragma once

class InspectorSettingsClass;

// The inspector rows that pyramid and house items share.
namespace FigureSettings {

// Type, largest number, leaving out 0 and the font enabled; the mode as
// `withMode` says; every other item control disabled with a grey label.
// The option lists are the caller's.
void SetControls(InspectorSettingsClass& settings, bool withMode);

}  // namespace FigureSettings
