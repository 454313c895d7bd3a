#include "vcl/Native.h"
namespace Native {
void StartAccessibility() {}
}
