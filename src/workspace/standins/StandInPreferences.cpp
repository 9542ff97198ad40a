/*
 * Implements the PreferencesApi dialog; once the base is constructed, the shared buildBody fills
 * it in.
 */
#include "workspace/standins/StandInPreferences.h"

#include "workspace/standins/StandInBody.h"

StandInPreferences::StandInPreferences(QWidget* parent) : PreferencesApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmPreferences"), QStringLiteral("Preferences"));
}
