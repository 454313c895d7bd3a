#include "settings/CopyWriter.h"
