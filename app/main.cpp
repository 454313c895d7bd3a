// The entry point. The program takes no arguments.
#include "app/EntryPoint.h"

int main() {
    return RunNumora(CreateNumoraForms);
}
