// Every setting by name, as text, read through the settings table: the
// tests that read veltrun.ini or set options compare the settings whole, so
// that a change to a setting they do not expect shows, also in a setting
// added later.
#pragma once

#include <map>
#include <string>

#include "frontend/settings_table.h"

using SettingValues = std::map<std::string, std::string>;

inline SettingValues setting_values() {
    SettingValues values;
    for (const Setting& s : settings_table) values[s.name] = s.value != nullptr ? std::to_string(*s.value) : s.text;
    return values;
}

// The settings that differ from an earlier snapshot, with their new values.
inline SettingValues changed_settings(const SettingValues& before) {
    SettingValues changed;
    for (const auto& [name, value] : setting_values())
        if (before.at(name) != value) changed[name] = value;
    return changed;
}
