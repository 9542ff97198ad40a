/*
 * Ties the program's global error logger to the lifetime of the test application.
 */
#include "support/LoggedTestApp.h"

#include "core/AppReferences.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"

LoggedTestApp::LoggedTestApp()
{
    Module1::ErrorLogger = std::make_unique<cLogger>();
}

LoggedTestApp::~LoggedTestApp()
{
    // Both go while the TestApp base still exists, the connection first, so the logger outlasts
    // it.
    Module1::DbConnection.reset();
    Module1::ErrorLogger.reset();
}
