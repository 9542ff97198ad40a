/*
 * Defines the program-wide references and a checked way to the open database, which raises 91
 * before a null connection is dereferenced.
 */
#include "core/AppReferences.h"

#include "core/ErrorTrap.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"

namespace Module1 {

std::unique_ptr<SharedConnection> DbConnection;
std::unique_ptr<cLogger> ErrorLogger;
QPointer<mdiMain> MainWindow;
bool DatabaseFound = false;

Database& Db()
{
    if (!DbConnection)
        throw ErrorTrap::vbError(91);
    return DbConnection->db();
}

} // namespace Module1
