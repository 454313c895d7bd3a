#include "convert/TextToValue.h"
