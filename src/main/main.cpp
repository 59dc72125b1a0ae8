// Rookvale's program main.
#include "ProgramMain.h"

int main(int argc, char** argv) {
    // The shipped data lies beside the program (a build tree) or under its install prefix.
    return RunRookvale(argc, argv, QString());
}
