#pragma once

#include "services/AboutApi.h"

// Stands in for the about box until it lands: only shown.
class StandInAbout : public AboutApi {
    Q_OBJECT
public:
    explicit StandInAbout(QWidget* parent = nullptr);
};
