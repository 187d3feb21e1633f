// Builds: a database file may include what lies below it.
#include "base/Money.h"
#include "db/DbSession.h"
