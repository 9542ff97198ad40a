/*
 * Implements the TemplateListApi dialog, with its body made by the same helper as its sibling
 * dialogs.
 */
#include "workspace/standins/StandInTemplateList.h"

#include "workspace/standins/StandInBody.h"

StandInTemplateList::StandInTemplateList(QWidget* parent) : TemplateListApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmTemplate"), QStringLiteral("Template to use"));
}
