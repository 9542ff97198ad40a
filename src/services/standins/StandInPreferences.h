#pragma once

#include "services/PreferencesApi.h"

// Stands in for the preferences dialog until it lands: changes no setting,
// so SettingsChanged is always false.
class StandInPreferences : public PreferencesApi {
    Q_OBJECT
public:
    explicit StandInPreferences(QWidget* parent = nullptr);

    bool SettingsChanged() const override { return false; }
};
