// Must not build: a database file may not include the upload files above it.
#include "returns/ReturnKind.h"
