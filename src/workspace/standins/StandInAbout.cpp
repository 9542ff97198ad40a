/*
 * Implements the AboutApi dialog with a body built by the shared StandIns::buildBody.
 */
#include "workspace/standins/StandInAbout.h"

#include "workspace/standins/StandInBody.h"

StandInAbout::StandInAbout(QWidget* parent) : AboutApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmAbout"), QStringLiteral("About Quorvale"));
}
