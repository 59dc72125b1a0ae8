// Rookvale's program main.
#include "ProgramMain.h"

int main(int argc, char** argv) {
    return RunRookvale(argc, argv, QStringLiteral(RV_DATA_DIR));
}
