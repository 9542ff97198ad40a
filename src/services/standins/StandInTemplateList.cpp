#include "services/standins/StandInTemplateList.h"

#include "services/standins/StandInBody.h"

StandInTemplateList::StandInTemplateList(QWidget* parent) : TemplateListApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmTemplate"), QStringLiteral("Template to use"));
}
