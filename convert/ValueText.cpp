#include "convert/ValueText.h"
