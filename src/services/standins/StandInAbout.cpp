/*
 * Hands its design name and caption to the shared body builder.
 */
#include "services/standins/StandInAbout.h"

#include "services/standins/StandInBody.h"

StandInAbout::StandInAbout(QWidget* parent) : AboutApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmAbout"), QStringLiteral("About Quorvale"));
}
