// The KZ program.
#include <cstddef>

#include "shell/startup/program.h"

int main(int argc, char** argv) {
    // The program's own name is still the first argument here.
    return kz::RunProgram({argv, static_cast<size_t>(argc)});
}
