// Must not build as a front end's file: the window and quillon-cli reach the books through the run.
#include "db/DbSession.h"
#include "run/Application.h"
