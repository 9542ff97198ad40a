#pragma once

#include "services/UpdateCheckApi.h"

// Stands in for the update check until it lands: fetches nothing, shows
// nothing and raises no event; it only counts the checks asked for.
class StandInUpdateCheck : public UpdateCheckApi {
    Q_OBJECT
public:
    explicit StandInUpdateCheck(QObject* parent = nullptr) : UpdateCheckApi(parent) {}

    void CheckForUpdates() override { ++m_checks; }
    int checkCount() const { return m_checks; }

private:
    int m_checks = 0;
};
