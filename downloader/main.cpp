// Dunmere: downloads one installer of the maker's site and starts it once its signature checks out.
#include "uMainRun.h"

int main(int argc, char** argv) {
    return RunDownloader(argc, argv);
}
