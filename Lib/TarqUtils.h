// The utility routines of the program, one header for all: numbers, texts, dates and checksums, files.
#pragma once

#if __has_include("TarqNumbers.h")
#include "TarqNumbers.h"
#endif
#if __has_include("TarqText.h")
#include "TarqText.h"
#endif
#if __has_include("TarqDates.h")
#include "TarqDates.h"
#endif
#if __has_include("TarqFiles.h")
#include "TarqFiles.h"
#endif
