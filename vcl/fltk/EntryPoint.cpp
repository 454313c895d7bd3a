// The entry point on X: the program takes no arguments.
#include "vcl/Forms.h"

int main() {
    return ProgramMain();
}
