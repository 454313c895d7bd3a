#include "app/ConverterState.h"

TConverterState ConverterState;
