/*
 * Gives the shared body builder its design name and caption; no controls are added here.
 */
#include "services/standins/StandInPreferences.h"

#include "services/standins/StandInBody.h"

StandInPreferences::StandInPreferences(QWidget* parent) : PreferencesApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmPreferences"), QStringLiteral("Preferences"));
}
