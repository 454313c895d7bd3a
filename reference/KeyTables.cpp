#include "reference/KeyTables.h"
