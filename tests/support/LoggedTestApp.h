#pragma once

#include "support/TestApp.h"

// A TestApp with the program's error logger writing into its folder. When it
// goes, the shared connection a test opened and the logger go first.
class LoggedTestApp : public TestApp {
public:
    LoggedTestApp();
    ~LoggedTestApp();
};
